/*
 * Keeps one bank layout in use and swaps it when the collection type changes. The new type's
 * factory is looked up and tested before anything is touched, so a type without one throws and
 * leaves the current bank in place. A change that may have to be undone goes through
 * trocarGuardando, whose result restaurar takes back. Both ways of changing, and the undoing,
 * report through OnQuandoAlterarBanco.
 */
#include "TZUDaBanco.h"

#include "EZUDaBoleto.h"
#include "TZUDaBoleto.h"
#include "platform/text/Digits.h"

#include <utility>

namespace kiv::finance::boleto {

TZUDaBanco::TZUDaBanco(TZUDaBoleto* owner)
    : m_boleto(owner)
{
    if (!owner)
        throw EZUDaBoleto(QStringLiteral("Aowner deve ser do tipo TZUDaBoleto"));
    m_layout = std::make_unique<TZUDaBancoClass>(this);
}

void TZUDaBanco::setTipoCobranca(TZUDaTipoCobranca tipo)
{
    if (tipo == m_tipo)
        return;
    const FabricaLayout fabrica = FabricaDoLayout(tipo);
    if (!fabrica)
        throw EZUDaBoleto(QStringLiteral("Banco não definido ou não implementado no ZUDaBoleto!"));
    // A payment place the user wrote survives the change; the bank's own text does not.
    if (m_localPagamento == m_layout->GetLocalPagamento())
        m_localPagamento.clear();
    m_layout = fabrica(this);
    m_tipo = tipo;
    if (m_boleto->OnQuandoAlterarBanco)
        m_boleto->OnQuandoAlterarBanco(*this);
}

TZUDaBanco::Guardado TZUDaBanco::trocarGuardando(TZUDaTipoCobranca tipo)
{
    Guardado g;
    // Nothing is put aside when the type is already selected; the null layout in g then makes
    // restaurar do nothing.
    if (tipo == m_tipo)
        return g;
    const FabricaLayout fabrica = FabricaDoLayout(tipo);
    if (!fabrica)
        throw EZUDaBoleto(QStringLiteral("Banco não definido ou não implementado no ZUDaBoleto!"));
    g.tipo = m_tipo;
    // Saved before the bank's own text is cleared below, so restaurar returns the field exactly as
    // it was.
    g.localPagamento = m_localPagamento;
    if (m_localPagamento == m_layout->GetLocalPagamento())
        m_localPagamento.clear();
    g.layout = std::exchange(m_layout, fabrica(this));
    m_tipo = tipo;
    if (m_boleto->OnQuandoAlterarBanco)
        m_boleto->OnQuandoAlterarBanco(*this);
    return g;
}

void TZUDaBanco::restaurar(Guardado&& g)
{
    if (!g.layout)
        return;
    m_layout = std::move(g.layout);
    m_tipo = g.tipo;
    m_localPagamento = g.localPagamento;
    if (m_boleto->OnQuandoAlterarBanco)
        m_boleto->OnQuandoAlterarBanco(*this);
}

QString TZUDaBanco::LocalPagamento() const
{
    // An empty text, also one cleared by a bank change, is filled from the current layout at the
    // next reading.
    if (m_localPagamento.isEmpty())
        m_localPagamento = m_layout->GetLocalPagamento();
    return m_localPagamento;
}

void TZUDaBanco::setLocalPagamento(const QString& texto)
{
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace())
        --fim;
    m_localPagamento = texto.left(fim);
}

QString TZUDaBanco::ConverterCodigoBarrasITF25ParaLinhaDigitavel(const QString& codigoBarras) const
{
    return platform::digitsOf(m_layout->MontarLinhaDigitavel(codigoBarras, TZUDaTitulo()));
}

} // namespace kiv::finance::boleto
