// Turns a stock report's dataset into a prepared report over its layout and shows it.
#pragma once

#include "registers/estoque/RelatoriosEstoque.h"

#include <functional>

class QWidget;

namespace kiv::platform::report {
class Report;
}

namespace kiv::registers::estoque::ui {

// The layout at `modelo` with the dataset bound, the texts written into the objects the layout
// has and the display formats set. `d` must outlive the report.
[[nodiscard]] kiv::platform::report::Report montaRelatorio(const DadosRelatorio& d, const QString& modelo);

// Shows it: `mostra` when set (tests and the picture tool), else the preview window.
void mostraRelatorio(kiv::platform::report::Report& report, QWidget* parent,
                     const std::function<void(kiv::platform::report::Report&)>& mostra);

} // namespace kiv::registers::estoque::ui
