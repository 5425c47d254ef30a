#include "finance/cobranca/ui/ComumCobranca_p.h"

#include "finance/cobranca/SqlCobranca_p.h"

namespace kiv::finance::cobranca::ui {

void carregaBancos(platform::db::Connection& conexao, QComboBox* combo)
{
    combo->clear();
    for (const detalhe::Linha& l : detalhe::linhas(conexao, QStringLiteral("select codigo, banco from bancos order by banco")))
        combo->addItem(l.value(QStringLiteral("banco")), l.value(QStringLiteral("codigo")).toInt());
    combo->setCurrentIndex(-1);
    combo->setPlaceholderText(combo->count() == 0 ? kSemBancos : QString());
    // Where to register a bank, whole where the list is too narrow for it (widening the list would push the window
    // past the screen); "Gerar" says it too.
    combo->setToolTip(combo->count() == 0 ? kSemBancos : QString());
}

} // namespace kiv::finance::cobranca::ui
