/*
 * Builds the shared topic library on first use and keeps it. Its reader takes help files from the
 * Qt resources and returns nullopt when one cannot be opened.
 */
#include "ui/help/help_library.h"

#include <QFile>

#include "logic/help/topic_file.h"

namespace tempolan {

const HelpTopicLibrary& HelpLibrary() {
    static const HelpTopicLibrary kLibrary(
        [](const std::string& fileName) -> std::optional<std::string> {
            QFile file(QStringLiteral(":/help/") + QString::fromStdString(fileName));
            if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
            return file.readAll().toStdString();
        },
        ContactAddress());
    return kLibrary;
}

}  // namespace tempolan
