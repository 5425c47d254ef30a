/*
 * Holds the receiver's data, binds one provider to the component and builds static and dynamic PIX
 * codes, writing a log along the way. The receiver's setters clean or check their values, and the
 * generators refuse to work without a name and a city. Component and provider point at each other
 * without ownership, so SetPSP, RemoverPSP and the destructor must keep both pointers in step.
 * Errors found while generating a code are logged before they are thrown.
 */
#include "payments/pix/TZUDaPixCD.h"

#include "fiscal/base/TZUDaValidador.h"
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/ZUDaPIXUtil.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Digits.h"

#include <QFile>

namespace kiv::payments::pix {

// ---- receiver

void TZUDaPixRecebedor::SetNome(const QString& v)
{
    // The text is cut before it is simplified; 25 characters is the BR Code's limit for the name,
    // as 15 is for the city below.
    if (v != m_nome)
        m_nome = TextoSimplesPix(v.trimmed().left(25));
}

void TZUDaPixRecebedor::SetCidade(const QString& v)
{
    if (v != m_cidade)
        m_cidade = TextoSimplesPix(v.trimmed().left(15));
}

void TZUDaPixRecebedor::SetUF(const QString& v)
{
    if (v == m_uf)
        return;
    const QString s = v.trimmed();
    // An empty text clears the state without validation. When validation fails, the exception
    // leaves the earlier value in place.
    if (!s.isEmpty()) {
        const QString erro = fiscal::ValidarUF(s);
        if (!erro.isEmpty())
            throw EZUDaPixException(erro);
    }
    m_uf = s;
}

void TZUDaPixRecebedor::SetCEP(const QString& v)
{
    QString s = platform::digitsOf(v);
    m_cep = s;
}

void TZUDaPixRecebedor::SetCodCategoriaComerciante(int v)
{
    if (v == m_mcc)
        return;
    // 0 is let through and stands for no category; 99 and 10000 are refused and the old value
    // stays.
    if (v != 0 && (v < 100 || v > 9999))
        throw EZUDaPixException(QStringLiteral("MCC fora da Faixa, 0100-9999"));
    m_mcc = v;
}

// ---- component

TZUDaPixCD::~TZUDaPixCD()
{
    // The provider outlives this object and would keep a dangling host pointer. It is released
    // only if it still points here, since another component may have taken it over.
    if (m_psp && m_psp->ZUDaPixCD() == this)
        m_psp->SetZUDaPixCD(nullptr);
}

platform::net::ProxySettings TZUDaPixCD::Proxy() const
{
    return {ProxyHttp.Host, ProxyHttp.Port.toInt(), ProxyHttp.User, ProxyHttp.Pass};
}

void TZUDaPixCD::SetPSP(TZUDaPSP* psp)
{
    if (psp == m_psp)
        return;
    RegistrarLog(psp ? QStringLiteral("Atribuindo PSP: %1, Nome: %2").arg(psp->NomeClasse(), psp->Nome)
                     : QStringLiteral("Atribuindo PSP: Nil"),
                 1);
    if (m_psp && m_psp->ZUDaPixCD() == this)
        m_psp->SetZUDaPixCD(nullptr);
    // If A holds a provider and B takes it, A's pointer is cleared first, so A's destructor will
    // not touch it later. The cast is needed because a host may be some other kind of
    // TZUDaPSPHost.
    if (psp) {
        // A provider serves one component: the one it served before lets go of it.
        if (auto* outro = dynamic_cast<TZUDaPixCD*>(psp->ZUDaPixCD()); outro && outro != this)
            outro->m_psp = nullptr;
        psp->SetZUDaPixCD(this);
    }
    m_psp = psp;
    // Called after the new pointer is stored, so the handler already sees the new provider, or
    // none.
    if (OnQuandoAlterarPSP)
        OnQuandoAlterarPSP();
}

void TZUDaPixCD::RemoverPSP(TZUDaPSP* psp)
{
    if (!psp || psp != m_psp)
        return;
    RegistrarLog(QStringLiteral("Removendo PSP: %1, Nome: %2").arg(psp->NomeClasse(), psp->Nome), 1);
    // Just forgets the pointer: unlike SetPSP, it neither calls the provider to unbind it nor
    // fires OnQuandoAlterarPSP.
    m_psp = nullptr;
}

void TZUDaPixCD::RegistrarLog(const QString& ALinha, int aNivelLog)
{
    bool tratado = false;
    if (QuandoGravarLog)
        QuandoGravarLog(ALinha, tratado);
    // The handler above has seen the line whatever its level; the level limits the file alone.
    // With NivelLogAtual at 0, a line of level 1 is not written.
    if (tratado || NivelLogAtual < aNivelLog || ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;  // a log that cannot be written never stops a payment
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz")) +
                          QStringLiteral(" - ") + ALinha + QStringLiteral("\r\n");
    f.write(platform::encodeLocalText(linha));
}

void TZUDaPixCD::levantar(const QString& mensagem)
{
    RegistrarLog(QStringLiteral("EZUDaPixException: ") + mensagem, 1);
    throw EZUDaPixException(mensagem);
}

void TZUDaPixCD::exigirRecebedor(QString& problemas) const
{
    // Problems are appended rather than thrown, so the caller can report them together in one
    // message.
    if (Recebedor.Nome().isEmpty())
        problemas += QStringLiteral("Nome do Recebedor não informado\n");
    if (Recebedor.Cidade().isEmpty())
        problemas += QStringLiteral("Cidade do Recebedor não informada\n");
}

QString TZUDaPixCD::GerarQRCodeEstatico(const QString& ChavePix, const platform::Decimal& Valor,
                                        const QString& infoAdicional, const QString& TxId)
{
    RegistrarLog(QStringLiteral("GerarQRCodeEstatico( %1, %2, %3, %4 )")
                     .arg(Valor.toString(), ChavePix, infoAdicional, TxId),
                 1);
    QString problemas;
    exigirRecebedor(problemas);
    if (ChavePix.trimmed().isEmpty())
        problemas += QStringLiteral("Chave Pix não informada\n");
    else if (IdentificarTipoChavePix(ChavePix) == TZUDaPIXTipoChave::tchNenhuma)
        problemas += QStringLiteral("Chave Pix inválida\n");
    if (!problemas.isEmpty())
        levantar(problemas);
    TZUDaPIXQRCodeEstatico qr;
    qr.SetMerchantName(Recebedor.Nome());
    qr.SetMerchantCity(Recebedor.Cidade());
    qr.SetPostalCode(Recebedor.CEP());
    qr.SetPixKey(ChavePix);
    // A zero amount is left out of the code, which leaves the payer to enter it. The *** below is
    // the BR Code standard's mark for a code without a transaction id.
    if (!Valor.isZero())
        qr.SetTransactionAmount(Valor);
    qr.SetAdditionalInfo(infoAdicional);
    qr.SetTxId(TxId.isEmpty() ? QStringLiteral("***") : TxId);
    const QString resultado = qr.AsString();
    RegistrarLog(QStringLiteral("   ") + resultado, 1);
    return resultado;
}

QString TZUDaPixCD::GerarQRCodeEstatico(const platform::Decimal& Valor, const QString& infoAdicional,
                                        const QString& TxId)
{
    if (!m_psp)
        levantar(QStringLiteral("Componente ZUDaPSP não atribuido"));
    return GerarQRCodeEstatico(m_psp->ChavePIX(), Valor, infoAdicional, TxId);
}

QString TZUDaPixCD::GerarQRCodeDinamico(const QString& Location, const QString& TxID, const platform::Decimal& Valor)
{
    QString log = QStringLiteral("GerarQRCodeDinamico( ") + Location;
    if (!TxID.isEmpty())
        log += QStringLiteral(", ") + TxID;
    if (!Valor.isZero() && !Valor.isNegative())
        log += QStringLiteral(", ") + Valor.toString();
    RegistrarLog(log + QStringLiteral(" )"), 1);
    QString problemas;
    exigirRecebedor(problemas);
    if (!problemas.isEmpty())
        levantar(problemas);
    TZUDaPIXQRCodeDinamico qr;
    qr.SetMerchantName(Recebedor.Nome());
    qr.SetMerchantCity(Recebedor.Cidade());
    qr.SetPostalCode(Recebedor.CEP());
    qr.SetURL(Location);
    // Unlike the static code, no *** is set here in place of an empty TxID.
    if (!TxID.isEmpty())
        qr.SetTxId(TxID);
    if (!Valor.isZero())
        qr.SetTransactionAmount(Valor);
    const QString resultado = qr.AsString();
    RegistrarLog(resultado, 1);
    return resultado;
}

} // namespace kiv::payments::pix
