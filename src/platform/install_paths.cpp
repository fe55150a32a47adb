/*
 * Probes for a.wav to choose the folder of the click sounds.
 */
#include "platform/install_paths.h"

#include <QDir>
#include <QFile>

namespace tempolan {

QString SoundFolderFor(const QString& appFolder) {
    QString folder = appFolder.endsWith('/') ? appFolder : appFolder + '/';
    if (QFile::exists(folder + "a.wav")) return folder;
    // cleanPath drops a trailing slash, so one is added: /usr/bin/ gives /usr/share/tempolan/.
    const QString installed = QDir::cleanPath(folder + "../share/tempolan") + '/';
    if (QFile::exists(installed + "a.wav")) return installed;
    return folder;
}

}  // namespace tempolan
