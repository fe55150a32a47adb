/*
 * Holds the registrations of the windows the program can build and tracks the windows that exist.
 * get() returns a live window or builds, records and loads a new one. destroy() moves a window
 * from windows_ to removed_ and leaves its deletion to the event loop, while deleteAllNow()
 * empties both lists at once. Both hold QPointers, so a window deleted elsewhere reads as null.
 */
#include "ui/widgets/forms.h"

#include <algorithm>

#include "ui/widgets/accessibility.h"

namespace tempolan {
namespace {

std::vector<Forms::Registration>& Registry() {
    // Built on first use, so registrations made during static initialisation find it ready
    // whatever order the source files are initialised in.
    static std::vector<Forms::Registration> registry;
    return registry;
}

const Forms::Registration* Lookup(const QString& name) {
    for (const Forms::Registration& r : Registry())
        if (name == QLatin1String(r.name)) return &r;
    return nullptr;
}

}  // namespace

bool Forms::Register(Registration registration) {
    Registry().push_back(std::move(registration));
    return true;
}

QStringList Forms::StartupWindows() {
    std::vector<const Registration*> touched;
    for (const Registration& r : Registry())
        if (r.startupOrder > 0) touched.push_back(&r);
    // std::sort is not stable, so windows sharing a number would come out in no fixed order.
    std::sort(touched.begin(), touched.end(),
              [](auto* a, auto* b) { return a->startupOrder < b->startupOrder; });
    QStringList names;
    for (const Registration* r : touched) names << QLatin1String(r->name);
    return names;
}

QStringList Forms::AllWindows() {
    QStringList names;
    for (const Registration& r : Registry()) names << QLatin1String(r.name);
    return names;
}

QWidget* Forms::find(const QString& name) const {
    for (const auto& [n, window] : windows_)
        if (n == name && window) return window.data();
    return nullptr;
}

QWidget* Forms::get(const QString& name) {
    if (QWidget* existing = find(name)) return existing;
    // This points into the registry's vector, so nothing may register a window while make and load
    // run below.
    const Registration* r = Lookup(name);
    if (!r) return nullptr;
    // Drops entries whose window is gone, so a name never has two entries after the new one is
    // added.
    std::erase_if(windows_,
                  [&](const auto& entry) { return !entry.second || entry.first == name; });
    QWidget* window = r->make(context_);
    // Registered before loading, so a window touched again by its own loading is found.
    windows_.emplace_back(name, window);
    r->load(window);
    DescribeControls(window);
    return window;
}

QList<QWidget*> Forms::loaded() const {
    QList<QWidget*> list;
    for (const auto& [name, window] : windows_)
        if (window) list << window.data();
    return list;
}

void Forms::destroy(const QString& name) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const auto& entry) { return entry.first == name; });
    if (it == windows_.end()) return;
    // Out of the list before it hides: hiding may bring another window into being.
    QPointer<QWidget> w = it->second;
    windows_.erase(it);
    if (w) {
        removed_.push_back(w);
        w->hide();
        w->deleteLater();
    }
}

void Forms::destroyAll() {
    // Windows that come into being while others hide are removed too.
    while (!windows_.empty()) {
        // Takes the front entry afresh on each pass, because hide() may add to the vector and
        // invalidate an iterator.
        QPointer<QWidget> w = windows_.front().second;
        windows_.erase(windows_.begin());
        if (!w) continue;
        removed_.push_back(w);
        w->hide();
        w->deleteLater();
    }
}

void Forms::deleteAllNow() {
    destroyAll();
    // Windows the event loop has already deleted are null here, and deleting null does nothing.
    // Deleting a widget also discards its pending deleteLater.
    for (QPointer<QWidget>& window : removed_) delete window.data();
    removed_.clear();
}

}  // namespace tempolan
