#include "platform/ui/TypedWindow.h"

#include <QHash>
#include <typeindex>

namespace kiv::platform::ui::detail {

namespace {

struct NotedClass {
    std::type_index type;
    void* typed;
};

QHash<const QObject*, NotedClass>& notedClasses()
{
    // Never freed: a window may outlive the program's statics.
    static auto* noted = new QHash<const QObject*, NotedClass>;
    return *noted;
}

} // namespace

void noteClass(QDialog* window, const std::type_info& type, void* typed)
{
    const QObject* key = window;
    if (!notedClasses().contains(key))
        QObject::connect(window, &QObject::destroyed, [key] { notedClasses().remove(key); });
    notedClasses().insert(key, NotedClass {std::type_index(type), typed});
}

void* asClass(const QDialog* window, const std::type_info& type)
{
    if (!window)
        return nullptr;
    const auto it = notedClasses().constFind(static_cast<const QObject*>(window));
    return it != notedClasses().constEnd() && it->type == std::type_index(type) ? it->typed : nullptr;
}

} // namespace kiv::platform::ui::detail
