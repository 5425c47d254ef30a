/*
 * Issues a title's boleto by one of two routes, chosen anew on each call, and prints through the
 * components of the same finance module that both routes receive.
 */
#include "sales/caixa/ui/BoletosCaixa.h"

#include "finance/cobranca/BoletosTitulo.h"
#include "platform/db/Connection.h"

#include <stdexcept>

namespace kiv::sales::caixa::ui {

BoletosCaixa::BoletosCaixa(platform::db::Connection& conn, finance::receber::TDMFinanceiro& financeiro,
                           std::function<QString()> bancoPadrao)
    : m_conn(conn), m_financeiro(financeiro), m_bancoPadrao(std::move(bancoPadrao))
{
}

void BoletosCaixa::geraBoleto(int idContasReceber, bool semRegistro)
{
    // A missing callback and a name made only of spaces both count as no bank set.
    const QString banco = m_bancoPadrao ? m_bancoPadrao().trimmed() : QString();
    if (banco.isEmpty()) {
        m_financeiro.gera_boleto(idContasReceber, semRegistro);
        return;
    }
    // When several rows share the name, the lowest codigo wins.
    const QVariant codigo = m_conn.selectValue(QStringLiteral("select codigo from bancos where banco = :banco order by codigo limit 1"),
                                               {{QStringLiteral("banco"), banco}});
    if (codigo.isNull())
        throw std::runtime_error("Banco padrão nas configurações locais inválido");
    finance::cobranca::geraBoletoTitulo(m_conn, m_financeiro, idContasReceber, codigo.toInt(), platform::Decimal(), QString());
}

void BoletosCaixa::imprime(bool previa)
{
    // The flag stays on the shared component, so it is set before each print; otherwise an earlier
    // preview choice would carry over.
    m_financeiro.ZUDaBoletoFCFR1.MostrarPreview = previa;
    m_financeiro.ZUDaBoleto1.Imprimir();
}

} // namespace kiv::sales::caixa::ui
