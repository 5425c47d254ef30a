// Windows that keep the class they were made as: a factory makes its window with makeWindow, and the
// window's owner, handed it back as a plain QDialog (by a registry, by name), reads it as its class with
// windowAs instead of casting.
#pragma once

#include <QDialog>
#include <memory>
#include <typeinfo>
#include <utility>

namespace kiv::platform::ui {

namespace detail {
// Notes that `window` was made as the class `type` (`typed` is the same object as that class), until
// it is destroyed.
void noteClass(QDialog* window, const std::type_info& type, void* typed);
// The object noted for `window` when it was made as exactly `type`; nullptr otherwise.
[[nodiscard]] void* asClass(const QDialog* window, const std::type_info& type);
} // namespace detail

// A new window of class T that keeps its class for windowAs.
template <class T, class... Args>
[[nodiscard]] std::unique_ptr<T> makeWindow(Args&&... args)
{
    auto window = std::make_unique<T>(std::forward<Args>(args)...);
    detail::noteClass(window.get(), typeid(T), window.get());
    return window;
}

// `window` as the class T when makeWindow made it as exactly a T; nullptr for any other window, or none.
template <class T>
[[nodiscard]] T* windowAs(const QDialog* window)
{
    return static_cast<T*>(detail::asClass(window, typeid(T)));
}

} // namespace kiv::platform::ui
