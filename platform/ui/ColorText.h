// Colours stored as text: a standard colour name ("clRed") or "$00BBGGRR".
#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace kiv::platform::ui {

// Names compare without case; nullopt for an empty or unreadable text.
[[nodiscard]] std::optional<QColor> colorFromText(const QString& text);
// The standard name when there is one, else "$00BBGGRR".
[[nodiscard]] QString colorToText(const QColor& color);
// The Portuguese name the user reads for a stored colour ("clRed" → "Vermelho"); "$00BBGGRR" for
// another colour, the text itself when it names none.
[[nodiscard]] QString colorDisplayName(const QString& text);
// The standard names in their usual order.
[[nodiscard]] QStringList standardColorNames();

} // namespace kiv::platform::ui
