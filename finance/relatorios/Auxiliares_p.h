// Small conversions and clauses the finance reports' statements and rows share.
#pragma once

#include "finance/relatorios/RelatoriosReceber.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"

#include <QDate>
#include <array>
#include <QString>
#include <QVariant>

namespace kiv::finance::relatorios::detalhe {

inline QString dma(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The clause `linha` with the key bound as `nome`, when a key is chosen (above 0).
inline void clausulaChave(Sentenca& s, int v, const QString& linha, const char* nome)
{
    if (v <= 0)
        return;
    s.linha(linha);
    s.valor(QLatin1String(nome), v);
}

// The type, location and operation look-ups of a title filter as clauses on `tabela`.
template <typename Filtro>
void clausulasLookups(Sentenca& s, const char* tabela, const Filtro& f)
{
    const QLatin1String t(tabela);
    clausulaChave(s, f.tipoTitulo, QStringLiteral("and %1.codigo_tipo_titulo= :tipo").arg(t), "tipo");
    clausulaChave(s, f.localizacao, QStringLiteral("and %1.localizacao= :localizacao").arg(t), "localizacao");
    clausulaChave(s, f.operacao, QStringLiteral("and %1.operacao_cobranca= :operacao").arg(t), "operacao");
}

// The date filters that are on, as clauses on `tabela` in the order issue, due, payment,
// settlement; `usa` says which of the four the report takes.
template <typename Filtro>
void clausulasPeriodos(Sentenca& s, const char* tabela, const Filtro& f, const std::array<bool, 4>& usa)
{
    const struct {
        const Periodo& p;
        const char *coluna, *inicio, *fim;
    } periodos[] = {{f.emissao, "data_emissao", "dataei", "dataef"},
                    {f.vencimento, "data_vencimento", "datavi", "datavf"},
                    {f.pagamento, "data_pagamento", "datapi", "datapf"},
                    {f.liquidacao, "data_liquidacao", "datali", "datalf"}};
    for (std::size_t i = 0; i < std::size(periodos); ++i) {
        const auto& x = periodos[i];
        if (!usa[i] || !x.p.ativo)
            continue;
        s.linha(QStringLiteral("and %1.%2>= :%3 and %1.%2<= :%4")
                    .arg(QLatin1String(tabela), QLatin1String(x.coluna), QLatin1String(x.inicio), QLatin1String(x.fim)));
        s.data(QLatin1String(x.inicio), x.p.inicio);
        s.data(QLatin1String(x.fim), x.p.fim);
    }
}

// The title's period caption: the last date filter on, in the order issue, due, payment, settlement.
template <typename Filtro>
QString sufixoDoPeriodo(const Filtro& f)
{
    QString s;
    const auto p = [&s](const Periodo& x, const char* rotulo) {
        if (x.ativo)
            s = QString::fromUtf8(rotulo) + dma(x.inicio) + QStringLiteral(" A ") + dma(x.fim);
    };
    p(f.emissao, " - DATA EMISSÃO: ");
    p(f.vencimento, " - DATA VENCIMENTO: ");
    p(f.pagamento, " - DATA PAGAMENTO: ");
    p(f.liquidacao, " - DATA LIQUIDAÇÃO: ");
    return s;
}

} // namespace kiv::finance::relatorios::detalhe
