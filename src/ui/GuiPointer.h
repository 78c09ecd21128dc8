#pragma once
// A widget as work on another thread names it: the work only copies the shared handle around,
// and the widget's QPointer inside is looked at by get() on the window's thread only, where the
// widget lives and is deleted. get() gives nullptr once the widget is gone.
#include <QPointer>
#include <memory>

namespace ombrel::ui {

template <class T> class GuiPointer {
public:
    explicit GuiPointer(T* object) : m_pointer(std::make_shared<const QPointer<T>>(object)) {}

    // On the window's thread only.
    T* get() const { return m_pointer->data(); }

private:
    std::shared_ptr<const QPointer<T>> m_pointer;
};

} // namespace ombrel::ui
