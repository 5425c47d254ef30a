#include "finance/relatorios/ui/UiRelatorios.h"

#include "platform/db/Connection.h"

#include <QComboBox>

namespace kiv::finance::relatorios::ui {

void recarrega(QComboBox* combo, platform::db::Connection& conn, const QString& sql, const platform::db::Params& params)
{
    const QVariant antes = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    combo->clear();
    const auto r = conn.exec(sql, params, platform::db::Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        combo->addItem(r.isNull(i, 1) ? QString() : r.text(i, 1).trimmed(), r.text(i, 0).trimmed());
    combo->setCurrentIndex(antes.isValid() ? combo->findData(antes) : -1);
}

int chave(const QComboBox* combo)
{
    if (combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int v = combo->currentData().toString().toInt(&ok);
    return ok ? v : -1;
}

} // namespace kiv::finance::relatorios::ui
