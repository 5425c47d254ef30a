// The release notes' small HTML (bold, italic, underline, FONT size and colour, headings H1-H7, line
// breaks, bulleted lists) written into a rich-text box.
#pragma once

#include <QString>

class QTextEdit;

namespace kiv::server_agent::ui {

// Replaces the box's text with the rendered notes. A bad size or colour is passed over; entities
// (&lt; &gt; &amp; &quot; &nbsp; and numeric ones) are decoded.
void html_para_richedit(const QString& html, QTextEdit& editor);

// The point size of a FONT "size" (1 → 6 … 6 → 22; any other whole number 30), none when it is not a number.
[[nodiscard]] int tamanhoFonte(const QString& size, bool* ok);

} // namespace kiv::server_agent::ui
