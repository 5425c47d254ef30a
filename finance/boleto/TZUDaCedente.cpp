#include "TZUDaCedente.h"

#include "EZUDaBoleto.h"
#include "TZUDaBoleto.h"
#include "fiscal/base/TZUDaValidador.h"

namespace kiv::finance::boleto {

void TZUDaCedente::setCNPJCPF(const QString& valor)
{
    if (valor == m_cnpjcpf)
        return;
    QString limpo;
    for (const QChar c : valor)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            limpo += c.toUpper();
    if (limpo.isEmpty()) {
        m_cnpjcpf.clear();
        return;
    }
    fiscal::TZUDaValidador validador;
    validador.RaiseExcept = true;
    validador.IgnorarChar = QStringLiteral("./-");
    const bool cpf = TipoInscricao == TZUDaPessoa::pFisica || limpo.size() == 11;
    validador.TipoDocto = cpf ? fiscal::TZUDaValTipoDocto::docCPF : fiscal::TZUDaValTipoDocto::docCNPJ;
    validador.setDocumento(limpo.right(cpf ? 11 : 14));
    validador.Validar(); // raises with the validator's message
    m_cnpjcpf = validador.Formatar();
}

QString TZUDaCedente::ajustarNumero(const QString& valor, int tamanho) const
{
    bool ok = false;
    const qlonglong numero = valor.trimmed().toLongLong(&ok);
    if (!ok || numero == 0)
        return valor;
    const QString texto = QString::number(numero);
    return texto.size() >= tamanho ? texto.left(tamanho) : texto.rightJustified(tamanho, QLatin1Char('0'));
}

void TZUDaCedente::setAgencia(const QString& valor)
{
    if (valor == m_agencia)
        return;
    m_agencia = m_boleto ? ajustarNumero(valor, m_boleto->Banco().TamanhoAgencia()) : valor;
}

void TZUDaCedente::setConta(const QString& valor)
{
    if (valor == m_conta)
        return;
    m_conta = m_boleto ? ajustarNumero(valor, m_boleto->Banco().TamanhoConta()) : valor;
}

TZUDaWebService::TZUDaWebService()
{
    setSSLHttpLib(fiscal::TSSLHttpLib::httpOpenSSL);
}

bool TZUDaWebService::Enviar()
{
    throw EZUDaBoleto(QStringLiteral("Método Enviar não implementado no ZUDaBoleto!"));
}

} // namespace kiv::finance::boleto
