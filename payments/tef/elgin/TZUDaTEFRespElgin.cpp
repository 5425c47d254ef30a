/*
 * Stores the library's JSON answer in the response and fills the response's properties from it.
 * setResposta rewrites the answer in compact form into one field, Resposta reads it back, and
 * ConteudoToProperty parses it after handling the internal fields. The properties are thus derived
 * from the stored content, and ConteudoToProperty has to run again after setResposta for them to
 * follow a new answer.
 */
#include "payments/tef/elgin/TZUDaTEFRespElgin.h"

#include "payments/tef/elgin/TZUDaTEFElginAPI.h"
#include "platform/text/Numbers.h"

#include <QRegularExpression>

namespace kiv::payments::tef::elgin {

namespace U = TZUDaTEFElginUtils;

namespace {

// Gives 0 to 15 for a hexadecimal digit in either case, and -1 for other characters, since toInt
// alone would return 0 for them.
int hexa(QChar c)
{
    const int v = QString(c).toInt(nullptr, 16);
    return (c.isDigit() || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))) ? v : -1;
}

// The receipt's escapes made characters, "\xHH" pairs included (a blank for a pair that is not one).
QStringList linhasComprovante(const QString& texto)
{
    const QString t = U::FormataComprovante(texto);
    QString r;
    for (int i = 0; i < t.size(); ++i) {
        // Needs all four characters to be present; a pair cut off at the end is copied as it
        // stands. "\x41" gives 4 * 16 + 1 = 65, the letter A.
        if (t.at(i) == QLatin1Char('\\') && i + 3 < t.size() + 0 && t.at(i + 1) == QLatin1Char('x')) {
            const int a = hexa(t.at(i + 2)), b = hexa(t.at(i + 3));
            r += (a >= 0 && b >= 0) ? QChar(a * 16 + b) : QLatin1Char(' ');
            i += 3;
        } else {
            r += t.at(i);
        }
    }
    // Splitting an empty text would give one empty line, so a missing receipt would count as a
    // line.
    if (r.isEmpty())
        return {};
    // "\r\n" comes first in the pattern so that it counts as one break and not two.
    return r.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

} // namespace

QString TZUDaTEFRespElgin::Resposta() const
{
    const int i = Conteudo().AchaLinha(kCampoResposta, 0);
    if (i < 0)
        return {};
    TZUDaTEFLinha l;
    l.setLinha(Conteudo().linhas().at(i));
    return l.Informacao().AsString();
}

void TZUDaTEFRespElgin::setResposta(const QString& json)
{
    // compact JSON holds no line break, so it fits on one line
    Conteudo().GravaInformacao(kCampoResposta, 0, U::stringify(U::jsonify(json)));
}

void TZUDaTEFRespElgin::ConteudoToProperty()
{
    // the journal's own fields first (header, sale, confirmation sent)
    for (int i = 0; i < Conteudo().Count(); ++i) {
        const TZUDaTEFLinha l = Conteudo().Linha(i);
        ProcessarTipoInterno(l);
    }
    const QJsonObject j = U::jsonify(Resposta());
    // Members may come as numbers or as text and are read as text either way; a missing one reads
    // as empty.
    const auto s = [&j](const char* k) { return U::getStringValue(j, QString::fromLatin1(k)); };
    const QString mensagem = s("tef.mensagemResultado");
    if (!mensagem.isEmpty()) {
        TextoEspecialOperador = mensagem;
        TextoEspecialCliente = mensagem;
    }
    Finalizacao = s("tef.sequencial");
    // The first of the three members that is not empty decides the result, so a later one is
    // ignored even if it disagrees.
    QString retorno = s("tef.automacao_coleta_retorno");
    if (retorno.isEmpty())
        retorno = s("tef.resultadoTransacao");
    if (retorno.isEmpty())
        retorno = s("tef.retorno");
    bool ok = false;
    int r = retorno.trimmed().toInt(&ok);
    // A result that is missing or not a number counts as a failure: 9 is neither 0 nor 1.
    if (!ok)
        r = 9;
    // 0 is a success that still needs confirmation, 1 is a success without it, and other values
    // set both flags to false.
    Sucesso = r == 0 || r == 1;
    Confirmar = r == 0;
    const QString forma = s("tef.formaPagamento");
    using O = TZUDaTEFRespTipoOperacao;
    TipoOperacao = forma == QLatin1String("A vista")      ? O::opAvista
                   : forma == QLatin1String("Parcelado")  ? O::opParcelado
                   : forma == QLatin1String("Pre-datado") ? O::opPreDatado
                                                          : O::opOutras;
    // ok is reused and set afresh by this conversion; an unreadable count becomes one instalment.
    const qint64 parcelas = s("tef.numeroParcelas").toLongLong(&ok);
    (void)AceitarParcelas(ok ? parcelas : 1);
    if (TipoOperacao == O::opParcelado) {
        const QString f = s("tef.tipoFinanciamento");
        if (f == QLatin1String("Estabelecimento"))
            ParceladoPor = TZUDaTEFRespParceladoPor::parcLoja;
        else if (f == QLatin1String("Administradora"))
            ParceladoPor = TZUDaTEFRespParceladoPor::parcADM;
    }
    ImagemComprovante2aVia = linhasComprovante(s("tef.comprovanteDiferenciadoPortador"));
    ImagemComprovante1aVia = linhasComprovante(s("tef.comprovanteDiferenciadoLoja"));
    QtdLinhasComprovante = std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size());
    const QString tipo = s("tef.tipoCartao");
    Debito = tipo == QLatin1String("Debito");
    Credito = tipo == QLatin1String("Credito");
    Voucher = tipo == QLatin1String("Voucher");
    DataHoraTransacaoHost = QDateTime::fromString(s("tef.dataHoraTransacao"), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // the journal cancels a charge by this moment
    DataHoraTransacaoLocal = DataHoraTransacaoHost;
    NSU_TEF = s("tef.nsuTerminal");
    CodigoAutorizacaoTransacao = s("tef.codigoAutorizacao");
    NFCeSAT.Autorizacao = CodigoAutorizacaoTransacao;
    // The digits are read as cents, so the text must carry two decimals: "1.234,56" becomes 123456
    // and then 1234.56. A text without digits is refused, while a missing one is simply zero.
    const QString total = U::RemoveNonNumericChars(s("tef.valorTotal"));
    if (total.isEmpty() && !s("tef.valorTotal").trimmed().isEmpty())
        RecusarValor(s("tef.valorTotal"));
    ValorTotal = total.isEmpty() ? Decimal() : Decimal::parse(total) / Decimal(100);
    ValorOriginal = ValorTotal;
    NSU = s("tef.nsuTransacao");
    NFCeSAT.Bandeira = s("tef.nomeBandeira");
    NFCeSAT.CNPJCredenciadora = s("tef.cnpjCredenciadora");
    const QString pan = s("tef.panMascarado");
    // Without a card number, neither the PAN nor the last four digits are touched.
    if (!pan.isEmpty()) {
        setPAN(pan);
        NFCeSAT.UltimosQuatroDigitos = pan.right(4);
    }
    Rede = s("tef.nomeProvedor");
    ModalidadePagto = s("tef.transacao_codigo_vespague");
    NumeroLoteTransacao = platform::longOrZero(ModalidadePagto);
    NFCeSAT.DonoCartao.clear();
}

} // namespace kiv::payments::tef::elgin
