// Forms: the registry of the program's windows.
//
// Each window registers itself in its own source file with TEMPOLAN_REGISTER_WINDOW: its name
// (the objectName), how to build it and the place it has in start-up's first touch. The
// registry then hands out windows by type or by name:
//
//   get<T>() / get(name)    CREATE the window when it does not exist yet: it is built hidden,
//                           registered, and its load steps run. This is "touching" a window:
//                           writing into one of its controls, calling one of its routines or
//                           reaching its ports all go through get().
//   find<T>() / find(name)  only ASK: the window if it exists, else nullptr; never creates.
//   isLoaded(name)          only asks.
//   present<T>()            get<T>(), then shown, raised and activated: a window the user
//                           asked for.
//
// Windows look each other up by type; the names serve the registry and the tests.
//
// Closing a window destroys it and the registry forgets it, so the next get() builds it afresh
// with its controls at their initial values. A window is registered before its load steps run,
// so a window touched again by its own loading is found, not built twice.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

namespace tempolan {

struct AppContext;

class Forms {
  public:
    struct Registration {
        const char* name;
        std::function<QWidget*(AppContext&)> make;
        std::function<void(QWidget*)> load;
        // Start-up touches the windows that take the display colours in this order; 0 for a
        // window start-up leaves alone.
        int startupOrder = 0;
    };
    // Called by TEMPOLAN_REGISTER_WINDOW before main() runs.
    static bool Register(Registration registration);
    // The names of the windows start-up touches, in its order.
    static QStringList StartupWindows();
    // The names of every registered window.
    static QStringList AllWindows();

    explicit Forms(AppContext& context) : context_(context) {}
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    QWidget* get(const QString& name);
    QWidget* find(const QString& name) const;
    bool isLoaded(const QString& name) const { return find(name) != nullptr; }

    template <class T>
    T* get() {
        return static_cast<T*>(get(QString::fromLatin1(T::kName)));
    }
    template <class T>
    T* find() const {
        return qobject_cast<T*>(find(QString::fromLatin1(T::kName)));
    }
    template <class T>
    bool isLoaded() const {
        return find<T>() != nullptr;
    }
    template <class T>
    T* present() {
        T* window = get<T>();
        // A minimised window comes back as it was.
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
        return window;
    }
    // Removes the window of type T as destroy(name) does.
    template <class T>
    void destroy() {
        destroy(QString::fromLatin1(T::kName));
    }

    // The windows that exist now, in the order they came into being.
    QList<QWidget*> loaded() const;

    // Removes one window at once, without its closing code (a total MIDI reset); it is
    // deleted when the event loop next runs.
    void destroy(const QString& name);
    // Removes every window the same way (the program ends).
    void destroyAll();
    // Deletes every window, removed or not, right now (the program's models go next).
    void deleteAllNow();

  private:
    AppContext& context_;
    std::vector<std::pair<QString, QPointer<QWidget>>> windows_;
    std::vector<QPointer<QWidget>> removed_;  // removed, deletion pending
};

}  // namespace tempolan

// Registers a window class with the program: put it once in the window's own .cpp file. The
// class has a static kName, a constructor taking AppContext& and a load() with its load steps.
#define TEMPOLAN_REGISTER_WINDOW(Type, startupOrder)                                     \
    namespace {                                                                          \
    [[maybe_unused]] const bool kRegistered##Type = ::tempolan::Forms::Register(         \
        {Type::kName, [](::tempolan::AppContext& c) -> QWidget* { return new Type(c); }, \
         [](QWidget* w) { static_cast<Type*>(w)->load(); }, startupOrder});              \
    }
