/*
 * Holds the client-independent part of a TEF reply: numbered-field content is what gets stored,
 * and the properties are derived from it by ConteudoToProperty, which a subclass overrides. Assign
 * and LeArquivo both replace the content first and derive afterwards. Counts and amounts out of
 * bounds do not throw here; they leave a reason in RecusaResposta. Card numbers are masked on
 * their way into the PAN property, and ProtegerDadosCartao applies the same mask to the content
 * fields the subclass lists.
 */
#include "payments/tef/TZUDaTEFResp.h"

namespace kiv::payments::tef {

namespace {

bool digito(QChar c)
{
    // ASCII digits only, so the '*' of a masked number ends a run of digits.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString mascararPAN(const QString& pan)
{
    const QString t = pan.trimmed();
    // Up to ten characters there is nothing between the first six and the last four. Sixteen
    // digits get 16 - 10 = 6 asterisks, and masking that result again gives the same text.
    if (t.size() <= 10)
        return t;
    return t.left(6) + QString(t.size() - 10, QLatin1Char('*')) + t.right(4);
}

// Content, header and backup name go as well, so a caller that needs them afterwards copies them
// first. Fields added by a subclass are outside this assignment.
void TZUDaTEFResp::Clear()
{
    *this = TZUDaTEFResp();
}

bool TZUDaTEFResp::AceitarParcelas(qint64 quantidade)
{
    Parcelas.clear();
    if (quantidade > kMaximoParcelas) {
        QtdParcelas = 0;
        RecusaResposta = QStringLiteral("Resposta do TEF recusada: quantidade de parcelas %1 acima de %2").arg(quantidade).arg(kMaximoParcelas);
        return false;
    }
    // A negative count becomes 0; the cast comes after the bound check, so it cannot cut off a
    // large value.
    QtdParcelas = static_cast<int>(std::max<qint64>(quantidade, 0));
    return true;
}

void TZUDaTEFResp::RecusarValor(const QString& texto)
{
    // The first reason recorded stays. The text comes from the reply, so at most 40 characters of
    // it are quoted.
    if (RecusaResposta.isEmpty())
        RecusaResposta = QStringLiteral("Resposta do TEF recusada: valor da transação \"%1\" inválido").arg(texto.trimmed().left(40));
}

int TZUDaTEFResp::AceitarLinhas(qint64 quantidade)
{
    if (quantidade > kMaximoLinhas) {
        if (RecusaResposta.isEmpty())
            RecusaResposta = QStringLiteral("Resposta do TEF recusada: quantidade de linhas do comprovante %1 acima de %2")
                                 .arg(quantidade)
                                 .arg(kMaximoLinhas);
        return 0;
    }
    return static_cast<int>(std::max<qint64>(quantidade, 0));
}

void TZUDaTEFResp::Assign(const TZUDaTEFResp& source)
{
    // Assigning to itself skips the copy but still derives the properties again.
    if (&source != this)
        TZUDaTEFResp::operator=(source);
    ConteudoToProperty();
}

void TZUDaTEFResp::LeArquivo(const QString& nomeArquivo)
{
    Clear();
    m_conteudo.LeArquivo(nomeArquivo);
    ConteudoToProperty();
}

void TZUDaTEFResp::setPAN(const QString& pan)
{
    if (pan == m_pan)
        return;
    // Only the masked form is ever held: it still gives the BIN and the last four digits.
    m_pan = mascararPAN(pan);
    if (m_pan.isEmpty())
        return;
    // A BIN already set is kept. "123456******1234" gives 123456; fewer than six leading digits
    // are accepted only when an asterisk shows the number was masked.
    if (BIN.isEmpty()) {
        QString d;
        for (int i = 0; i < m_pan.size() && d.size() < 6 && digito(m_pan.at(i)); ++i)
            d.append(m_pan.at(i));
        if (d.size() == 6 || m_pan.contains(QLatin1Char('*')))
            BIN = d;
    }
    if (NFCeSAT.UltimosQuatroDigitos.isEmpty()) {
        QString d;
        for (int i = m_pan.size() - 1; i >= 0 && d.size() < 4 && digito(m_pan.at(i)); --i)
            d.prepend(m_pan.at(i));
        NFCeSAT.UltimosQuatroDigitos = d;
    }
}

void TZUDaTEFResp::setCNFEnviado(bool enviado)
{
    // Written to the content too, so the flag is still there when a stored reply is read back.
    m_conteudo.GravaInformacao(899, 1, enviado ? QStringLiteral("S") : QStringLiteral("N"));
    m_cnfEnviado = enviado;
}

void TZUDaTEFResp::ProcessarTipoInterno(const TZUDaTEFLinha& linha)
{
    if (linha.Identificacao() != 899)
        return;
    const TZUDaInformacao& info = linha.Informacao();
    switch (linha.Sequencia()) {
    case 1: m_cnfEnviado = info.AsString().toUpper() == QLatin1String("S"); break;
    case 100: m_header = info.AsString(); break;
    case 101: m_id = info.AsInteger(); break;
    case 102: DocumentoVinculado = info.AsString(); break;
    // Added, not assigned: a second pass over the same content without a Clear doubles the total.
    case 103: ValorTotal += info.AsFloat(); break;
    case 104: Rede = info.AsString(); break;
    case 105: Confirmar = info.AsString() == QLatin1String("True"); break;
    case 500: IdPagamento = info.AsInteger(); break;
    case 501: IdRespostaFiscal = info.AsInteger(); break;
    case 502: SerialPOS = info.AsString(); break;
    case 503: Estabelecimento = info.AsString(); break;
    default: break;
    }
}

void TZUDaTEFResp::ProtegerDadosCartao()
{
    for (const CampoProtegido& c : CamposProtegidos()) {
        // Only fields the content already has are rewritten.
        if (m_conteudo.AchaLinha(c.identificacao, c.sequencia) < 0)
            continue;
        if (c.tipo == CampoProtegido::Tipo::PAN) {
            const QString valor = m_conteudo.LeInformacao(c.identificacao, c.sequencia).AsString();
            m_conteudo.GravaInformacao(c.identificacao, c.sequencia, mascararPAN(valor));
        } else {
            m_conteudo.GravaInformacao(c.identificacao, c.sequencia, QString());
        }
    }
    m_pan = mascararPAN(m_pan);
    NFCeSAT.DataExpiracao.clear();
}

QString TZUDaTEFResp::Desfecho() const
{
    const int i = m_conteudo.AchaLinha(899, 900);
    if (i < 0)
        return {};
    TZUDaTEFLinha l;
    l.setLinha(m_conteudo.linhas().at(i));
    return l.Informacao().AsString().trimmed();
}

QString TZUDaTEFResp::RemoverAspas(const QString& texto)
{
    QString t = texto;
    // One quote at most is taken from each end, so a doubled quote leaves one behind.
    if (t.startsWith(QLatin1Char('"')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"')))
        t.chop(1);
    return t;
}

} // namespace kiv::payments::tef
