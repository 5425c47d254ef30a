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
    // Where to register a bank is read whole in the empty list, not cut at the list's width.
    combo->setMinimumWidth(combo->count() == 0 ? combo->fontMetrics().horizontalAdvance(kSemBancos) + 40 : 0);
}

} // namespace kiv::finance::cobranca::ui
