/*
 * Builds and reads the JSON of the Sicoob collection API. The free functions in the sicoob
 * namespace turn a title into request fields and reply fields back into a title, with a v3 flag
 * that switches key names, date format and some conditions. TBoletoW_Sicoob picks address, verb,
 * headers and body from the operation and, for changes, from the title's original occurrence;
 * DefinirURL and GerarDados must agree on both. Certificate settings have to be in place before
 * the token request and the send. TRetornoEnvio_Sicoob then reads the reply, collecting rejections
 * first and filling title data when there are none.
 */
#include "TBoletoW_Sicoob.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>

namespace kiv::finance::boleto {

using platform::Decimal;
using T = TZUDaTipoOcorrencia;

namespace sicoob {

namespace {

// Midnight of the date in the machine's own time zone, with the offset written out by hand. An
// offset of -10800 seconds gives 180 minutes, hence "-03:00"; the sign is taken from the raw
// offset because the minutes are already absolute. The result therefore depends on the zone the
// process runs in. An invalid date gives an empty text.
QString dataHora(const QDate& d)
{
    if (!d.isValid())
        return {};
    const QDateTime dt(d, QTime(0, 0), Qt::LocalTime);
    const int offset = dt.offsetFromUtc();
    const int minutos = std::abs(offset) / 60;
    return dt.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
           + QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Keeps letters as well as digits, so an alphanumeric CNPJ survives where SoDigitos would strip
// it; "12.abc/01" becomes "12ABC01".
QString letrasEDigitos(const QString& s)
{
    QString r;
    for (const QChar c : s)
        if (c.isLetterOrNumber())
            r += c.toUpper();
    return r;
}

// For fields where a silent zero would name the wrong account or title. Empty text, letters and
// numbers beyond 64 bits all throw, with the field name in the message; surrounding spaces are
// accepted.
qint64 inteiroObrigatorio(const QString& texto, const char* campo)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw EZUDaBoletoWSException(QStringLiteral("'%1' não é um número inteiro válido (%2)").arg(texto, QLatin1String(campo)));
    return n;
}

} // namespace

// v3 takes the plain ISO day, the other layout the full date and time with offset. Both give an
// empty text for an invalid date, so callers that must leave the key out have to test the date
// themselves.
QString Data(const QDate& d, bool v3) { return v3 ? (d.isValid() ? d.toString(Qt::ISODate) : QString()) : dataHora(d); }

// The lenient counterpart of inteiroObrigatorio: empty, non-numeric or out-of-range text yields
// seNao instead of an exception. A valid "0" is returned as 0, not replaced.
int Inteiro(const QString& texto, int seNao)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : seNao;
}

// The check digit is appended before the leading zeros go, so it stays the last digit: "000123"
// with digit "4" becomes "1234".
QString NossoNumeroConsulta(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    QString n = SoDigitos(titulo.NossoNumero) + boleto.Banco().BancoClass().CalcularDigitoVerificador(titulo);
    // Stops at one character, so a number made only of zeros is still sent as "0" and not as an
    // empty parameter.
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

QString DigitosCampoNossoNumero(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    return SoDigitos(boleto.Banco().BancoClass().MontarCampoNossoNumero(titulo));
}

// Numeric form of the bank's formatted field; converting to an integer drops leading zeros. No
// digits, or more than 64 bits can hold, gives 0.
qint64 NossoNumeroCampo(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    const QString d = DigitosCampoNossoNumero(boleto, titulo);
    return d.isEmpty() ? 0 : d.toLongLong();
}

// The document number wins, then the title's own SeuNumero, then the digits of the nosso número,
// so the field has a value whenever one of the three does. IdentificacaoEmpresa and the write-off
// in GerarDados use other orders, so don't merge them.
QString SeuNumero(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    if (!titulo.NumeroDocumento.isEmpty())
        return titulo.NumeroDocumento;
    if (!titulo.SeuNumero.isEmpty())
        return titulo.SeuNumero;
    return DigitosCampoNossoNumero(boleto, titulo);
}

// Skips the document number on purpose of the mapping: both readers load
// identificacaoBoletoEmpresa back into SeuNumero, while NumeroDocumento comes from seuNumero.
QString IdentificacaoEmpresa(const TZUDaBoleto& boleto, const TZUDaTitulo& titulo)
{
    return !titulo.SeuNumero.isEmpty() ? titulo.SeuNumero : DigitosCampoNossoNumero(boleto, titulo);
}

// Writes up to three discount tiers. Tiers two and three are governed by their dates alone, so one
// with an invalid date is left out even if it has a value.
void GerarDesconto(TBoletoWSJsonObjeto& o, const TZUDaTitulo& t, bool v3)
{
    using D = TZUDaTipoDesconto;
    // Without a discount only the type goes out; returning here also keeps leftover second and
    // third tiers from being sent.
    if (t.TipoDesconto == D::tdNaoConcederDesconto) {
        o.Add(QStringLiteral("tipoDesconto"), 0);
        return;
    }
    // A cancelled discount writes neither type nor first tier, yet the later tiers below may still
    // follow. For the remaining types the enum's number itself goes on the wire, so renumbering
    // TZUDaTipoDesconto would change the request.
    if (t.TipoDesconto != D::tdCancelamentoDesconto) {
        o.Add(QStringLiteral("tipoDesconto"), int(t.TipoDesconto));
        o.Add(QStringLiteral("dataPrimeiroDesconto"), Data(t.DataDesconto, v3));
        o.Add(QStringLiteral("valorPrimeiroDesconto"), t.ValorDesconto);
    }
    if (t.DataDesconto2.isValid()) {
        o.Add(QStringLiteral("dataSegundoDesconto"), Data(t.DataDesconto2, v3));
        o.Add(QStringLiteral("valorSegundoDesconto"), t.ValorDesconto2);
    }
    if (t.DataDesconto3.isValid()) {
        o.Add(QStringLiteral("dataTerceiroDesconto"), Data(t.DataDesconto3, v3));
        o.Add(QStringLiteral("valorTerceiroDesconto"), t.ValorDesconto3);
    }
}

// The title is not const because an empty CodigoMora is filled in here and stays filled. A later
// call reads that stored code and no longer looks at CodigoMoraJuros.
void GerarJuros(TBoletoWSJsonObjeto& o, TZUDaTitulo& t, bool v3)
{
    if (t.CodigoMora.isEmpty())
        t.CodigoMora = t.CodigoMoraJuros == TZUDaCodigoJuros::cjValorDia    ? QStringLiteral("1")
                       : t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal ? QStringLiteral("2")
                                                                             : QStringLiteral("3");
    // Text that is not a number becomes 0 and is treated as exempt, like 3. Codes 1 and 2 carry
    // date and value; any other number writes no interest fields at all.
    const int codigo = Inteiro(t.CodigoMora, 0);
    if (codigo == 0 || codigo == 3) {
        o.Add(QStringLiteral("tipoJurosMora"), 3);
        o.Add(QStringLiteral("valorJurosMora"), 0);
    } else if (codigo == 1 || codigo == 2) {
        o.Add(QStringLiteral("tipoJurosMora"), codigo);
        o.Add(QStringLiteral("dataJurosMora"), Data(t.DataMoraJuros, v3));
        o.Add(QStringLiteral("valorJurosMora"), t.ValorMoraJuros);
    }
}

// PercentualMulta holds either an amount or a rate, and MultaValorFixo says which: 2 with the flag
// set is type 1, an amount of 2; without it type 2, a rate of 2 percent.
void GerarMulta(TBoletoWSJsonObjeto& o, const TZUDaTitulo& t, bool v3)
{
    if (t.PercentualMulta <= 0) {
        o.Add(QStringLiteral("tipoMulta"), 0);
        o.Add(QStringLiteral("valorMulta"), 0);
        return;
    }
    o.Add(QStringLiteral("tipoMulta"), t.MultaValorFixo ? 1 : 2);
    // A fine without its own date falls back to the interest date; if that is invalid too, the
    // date goes out as an empty text.
    o.Add(QStringLiteral("dataMulta"), Data(t.DataMulta.isValid() ? t.DataMulta : t.DataMoraJuros, v3));
    o.Add(QStringLiteral("valorMulta"), t.PercentualMulta);
}

// Builds the whole registration body. The v3 flag renames the contract, modality and document type
// keys and changes the shape of dates, e-mail and messages. It can throw on account or nosso
// número, and it changes the title through GerarJuros.
TBoletoWSJsonObjeto Inclusao(const TZUDaBoleto& boleto, TZUDaTitulo& t, bool v3)
{
    const TZUDaCedente& c = boleto.Cedente();
    TBoletoWSJsonObjeto o;
    o.Add(QLatin1String(v3 ? "numeroCliente" : "numeroContrato"), Inteiro(c.CodigoCedente, 0));
    o.Add(QLatin1String(v3 ? "codigoModalidade" : "modalidade"), Inteiro(c.Modalidade, 1));
    // Account and check digit are joined into one integer: "1234" and "5" become 12345. A check
    // digit that is a letter makes this throw.
    o.Add(QStringLiteral("numeroContaCorrente"), inteiroObrigatorio(c.Conta() + c.ContaDigito, "Conta"));
    o.Add(QLatin1String(v3 ? "codigoEspecieDocumento" : "especieDocumento"), t.EspecieDoc);
    o.Add(QStringLiteral("dataEmissao"), Data(t.DataDocumento, v3));
    // A nosso número of zero leaves the key out. The test reads the raw number, while the value
    // sent comes from the bank's formatted field; a non-numeric or empty one throws here.
    if (inteiroObrigatorio(t.NossoNumero, "Nosso número") > 0)
        o.Add(QStringLiteral("nossoNumero"), NossoNumeroCampo(boleto, t));
    o.Add(QStringLiteral("seuNumero"), SeuNumero(boleto, t));
    o.Add(QStringLiteral("identificacaoBoletoEmpresa"), IdentificacaoEmpresa(boleto, t));
    // One answer serves both issue and distribution: 1 when the bank issues the slip, otherwise 2.
    const int emissao = c.ResponEmissao == TZUDaResponEmissao::tbBancoEmite ? 1 : 2;
    o.Add(QStringLiteral("identificacaoEmissaoBoleto"), emissao);
    o.Add(QStringLiteral("identificacaoDistribuicaoBoleto"), emissao);
    o.Add(QStringLiteral("valor"), t.ValorDocumento());
    o.Add(QStringLiteral("dataVencimento"), Data(t.Vencimento(), v3));
    if (t.DataLimitePagto.isValid())
        o.Add(QStringLiteral("dataLimitePagamento"), Data(t.DataLimitePagto, v3));
    // Parcela below 1 is sent as 1.
    o.Add(QStringLiteral("numeroParcela"), std::max(1, t.Parcela()));
    o.Add(QStringLiteral("aceite"), t.Aceite == TZUDaAceiteTitulo::atSim);
    if (t.DataProtesto().isValid()) {
        o.Add(QStringLiteral("codigoProtesto"), t.TipoDiasProtesto() == TZUDaTipoDiasIntrucao::diCorridos ? 1 : 2);
        // Days are counted from the due date to the protest date, so a title due on the 10th with
        // protest on the 15th sends 5. The count is in calendar days even when the code above is
        // 2.
        o.Add(QStringLiteral("numeroDiasProtesto"), qint64(t.Vencimento().daysTo(t.DataProtesto())));
    }
    if (t.DiasDeNegativacao() > 0) {
        o.Add(QStringLiteral("codigoNegativacao"), 2);
        o.Add(QStringLiteral("numeroDiasNegativacao"), t.DiasDeNegativacao());
    }
    GerarDesconto(o, t, v3);
    // v3 sends only a positive rebate; the other layout sends whatever differs from zero.
    if (v3 ? t.ValorAbatimento > Decimal() : t.ValorAbatimento != Decimal())
        o.Add(QStringLiteral("valorAbatimento"), t.ValorAbatimento);
    GerarJuros(o, t, v3);
    GerarMulta(o, t, v3);
    const TZUDaSacado& s = t.Sacado;
    TBoletoWSJsonObjeto p;
    p.Add(QStringLiteral("numeroCpfCnpj"), letrasEDigitos(s.CNPJCPF));
    p.Add(QStringLiteral("nome"), s.NomeSacado);
    p.Add(QStringLiteral("endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero);
    p.Add(QStringLiteral("bairro"), s.Bairro);
    p.Add(QStringLiteral("cidade"), s.Cidade);
    p.Add(QStringLiteral("cep"), SoDigitos(s.CEP));
    p.Add(QStringLiteral("uf"), s.UF);
    // v3 takes the address as plain text, the other layout as a list, here with a single entry. No
    // address means no key.
    if (!s.Email.isEmpty()) {
        if (v3)
            p.Add(QStringLiteral("email"), s.Email);
        else
            p.Add(QStringLiteral("email"), QStringList{s.Email});
    }
    o.Add(QStringLiteral("pagador"), p);
    // The final beneficiary is tied to the guarantor's document number; a name alone does not
    // create the object.
    if (!s.SacadoAvalista.CNPJCPF.isEmpty()) {
        TBoletoWSJsonObjeto f;
        f.Add(QStringLiteral("nome"), s.SacadoAvalista.NomeAvalista);
        f.Add(QStringLiteral("numeroCpfCnpj"), letrasEDigitos(s.SacadoAvalista.CNPJCPF));
        o.Add(QStringLiteral("beneficiarioFinal"), f);
    }
    // The first instruction opens the block. Once it is filled, empty ones among the other four
    // are skipped, so the list has no blank entries.
    if (!t.Instrucao1.isEmpty()) {
        QStringList m;
        for (const QString& i : {t.Instrucao1, t.Instrucao2, t.Instrucao3, t.Instrucao4, t.Instrucao5})
            if (!i.isEmpty())
                m << i;
        if (v3) {
            o.Add(QStringLiteral("mensagensInstrucao"), m);
        } else {
            TBoletoWSJsonObjeto mi;
            mi.Add(QStringLiteral("tipoInstrucao"), 1);
            mi.Add(QStringLiteral("mensagens"), m);
            o.Add(QStringLiteral("mensagensInstrucao"), mi);
        }
    }
    o.Add(QStringLiteral("gerarPdf"), false);
    o.Add(QStringLiteral("codigoCadastrarPIX"), c.CedenteWS.IndicadorPix ? 1 : 0);
    // Reuses CodigoTransmissao as the contract number, for v3 alone and only when it parses to a
    // positive integer.
    if (v3 && Inteiro(c.CodigoTransmissao, 0) > 0)
        o.Add(QStringLiteral("numeroContratoCobranca"), Inteiro(c.CodigoTransmissao, 0));
    return o;
}

// Reads year, month and day by position, so a bare date and one followed by a time both work. The
// separators are not checked, and anything after the tenth character is ignored. Short,
// non-numeric or impossible dates give an invalid QDate.
QDate TextoParaData(const QString& texto)
{
    if (texto.size() < 10)
        return {};
    bool a = false, m = false, d = false;
    const QDate r(texto.mid(0, 4).toInt(&a), texto.mid(5, 2).toInt(&m), texto.mid(8, 2).toInt(&d));
    return a && m && d && r.isValid() ? r : QDate();
}

// Pulls the amount out of a history text. Only the last separator counts as the decimal point and
// earlier ones are dropped: "R$ 1.234,56" becomes "1234.56". No "R$", or further words after the
// amount that stop it from parsing, give the default Decimal.
Decimal ValorAposRS(const QString& texto)
{
    const qsizetype i = texto.indexOf(QLatin1String("R$"));
    if (i < 0)
        return {};
    QString s = texto.mid(i + 2).trimmed();
    const qsizetype ultima = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    QString r;
    for (qsizetype k = 0; k < s.size(); ++k) {
        const QChar ch = s.at(k);
        if (ch == QLatin1Char('.') || ch == QLatin1Char(','))
            r += k == ultima ? QStringLiteral(".") : QString();
        else
            r += ch;
    }
    const auto v = Decimal::tryParse(r);
    return v ? *v : Decimal();
}

// Accepts an amount as JSON number or as text. Text goes to the parser as it is, without the
// separator handling of ValorAposRS; what doesn't parse becomes the default Decimal.
Decimal Valor(const QJsonValue& v)
{
    if (v.isDouble())
        return Decimal::fromDouble(v.toDouble(), 4);
    const auto d = Decimal::tryParse(v.toString().trimmed());
    return d ? *d : Decimal();
}

// Identifiers may arrive as numbers. Fixed notation without decimals keeps 12345678 as "12345678",
// where Qt's default format would give "1.23457e+07". It also rounds fractions away, so amounts go
// through Valor instead. Null, missing and boolean values give an empty text.
QString Texto(const QJsonValue& v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 0);
    return v.toString();
}

void RejeicoesLista(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno)
{
    if (!o.value(QStringLiteral("mensagems")).toString().isEmpty()) {
        TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
        r.Codigo = Texto(o.value(QStringLiteral("codigo")));
        r.Mensagem = o.value(QStringLiteral("mensagem")).toString();
    }
    RejeicoesMensagens(o, retorno);
}

// Adds one rejection per entry. A missing or non-array "mensagens" reads as an empty list, so
// callers can pass any object without testing it first.
void RejeicoesMensagens(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno)
{
    for (const QJsonValue& v : o.value(QStringLiteral("mensagens")).toArray()) {
        TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
        r.Codigo = Texto(v.toObject().value(QStringLiteral("codigo")));
        r.Mensagem = v.toObject().value(QStringLiteral("mensagem")).toString();
    }
}

// Copies the HTTP code, request and operation into the return record before the body is read, so
// they are there even when parsing fails later.
bool IniciarLeitura(TRetornoEnvioClass& leitor, TZUDaBoletoRetornoWS& retorno, TOperacao op)
{
    retorno.HTTPResultCode = leitor.HTTPResultCode;
    retorno.JSONEnvio = leitor.FEnvWS;
    retorno.Header.Operacao = op;
    // A detail query answered with 204 found nothing to show. It becomes a rejection, and false
    // tells the caller that no title was read; other operations accept 204 as success.
    if (leitor.HTTPResultCode != 204 || op != TOperacao::tpConsultaDetalhe)
        return true;
    // Changes the reader's code only. The return record received its copy above and still shows
    // 204.
    leitor.HTTPResultCode = 400;
    TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
    r.Codigo = QStringLiteral("400");
    r.Ocorrencia = QStringLiteral("204");
    r.Mensagem = QStringLiteral("A requisição foi processada com êxito e não está retornando conteúdo.");
    return false;
}

// Shared by the registration reply and the detail reply. The fields up to the Pix text are common
// to both; detalhe decides which of the rest are read, and v3 picks the key names and the extra
// fields.
void LerBoleto(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno, const TZUDaTitulo* atual, bool detalhe, bool v3)
{
    auto s = [&o](const char* k) { return Texto(o.value(QLatin1String(k))); };
    auto v = [&o](const char* k) { return Valor(o.value(QLatin1String(k))); };
    auto d = [&o](const char* k) { return TextoParaData(o.value(QLatin1String(k)).toString()); };
    TZUDaBoletoIDBoleto& id = retorno.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = retorno.DadosRet.TituloRet;
    if (detalhe && !v3)
        retorno.Header.setContaCorrente(s("numeroContaCorrente"));
    id.CodBarras = s("codigoBarras");
    id.LinhaDig = s("linhaDigitavel");
    id.NossoNum = s("nossoNumero");
    t.NossoNumero = id.NossoNum;
    // Fills only the identification block from the title that was sent; TituloRet.NossoNumero
    // stays as the reply had it, so an empty one there still shows that the bank returned none.
    if (id.NossoNum.isEmpty() && atual && v3)
        id.NossoNum = atual->NossoNumero;
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.Vencimento = d("dataVencimento");
    t.ValorDocumento = v("valor");
    t.EspecieDoc = s(v3 ? "codigoEspecieDocumento" : "especieDocumento");
    t.Contrato = s(v3 ? "numeroCliente" : "numeroContrato");
    t.NumeroDocumento = s("seuNumero");
    t.SeuNumero = s("identificacaoBoletoEmpresa").trimmed();
    t.EMV = s("qrCode");
    t.UrlPix = t.EMV;
    // A registration reply ends here. Fine, interest, status, history and payer below are read
    // from a detail reply only.
    if (!detalhe) {
        id.URLPDF = s("pdfBoleto");
        t.DataDocumento = d("dataEmissao");
        t.ValorDesconto = v("valorPrimeiroDesconto");
        return;
    }
    retorno.indicadorContinuidade = false;
    // Type 3 clears the fine as exempt. A missing type reads as 0 and, like other values, leaves
    // the code and rate already in the record alone.
    switch (o.value(QStringLiteral("tipoMulta")).toInt()) {
    case 1:
    case 2:
        t.CodigoMulta = o.value(QStringLiteral("tipoMulta")).toInt() == 1 ? TZUDaCodigoMulta::cmValorFixo : TZUDaCodigoMulta::cmPercentual;
        t.PercentualMulta = ValorJson(o.value(QStringLiteral("valorMulta")));
        t.MultaValorFixo = t.CodigoMulta == TZUDaCodigoMulta::cmValorFixo;
        t.DataMulta = d("dataMulta");
        break;
    case 3:
        t.CodigoMulta = TZUDaCodigoMulta::cmIsento;
        t.PercentualMulta = 0;
        break;
    default:
        break;
    }
    t.ValorMulta = t.PercentualMulta;
    const int juros = o.value(QStringLiteral("tipoJurosMora")).toInt();
    // Same codes as GerarJuros writes: 1 per day, 2 monthly rate, 3 exempt. Outside that range
    // nothing is touched, and an exempt title gets no interest date.
    if (juros >= 1 && juros <= 3) {
        t.CodigoMoraJuros = juros == 1 ? TZUDaCodigoJuros::cjValorDia : juros == 2 ? TZUDaCodigoJuros::cjTaxaMensal : TZUDaCodigoJuros::cjIsento;
        t.ValorMoraJuros = v("valorJurosMora");
        if (juros != 3)
            t.DataMoraJuros = d("dataJurosMora");
    }
    if (v3) {
        t.ValorAbatimento = v("valorAbatimento");
        t.ValorDesconto = v("valorPrimeiroDesconto");
        t.DataDesconto = d("dataPrimeiroDesconto");
        t.ValorDesconto2 = v("valorSegundoDesconto");
        t.DataDesconto2 = d("dataSegundoDesconto");
        t.ValorDesconto3 = v("valorTerceiroDesconto");
        t.DataDesconto3 = d("dataTerceiroDesconto");
    }
    t.DataRegistro = d("dataEmissao");
    const QString situacao = s("situacaoBoleto");
    t.EstadoTituloCobranca = situacao;
    // Compared in upper case so that spelling variants of the status match. The original text
    // stays in EstadoTituloCobranca; a status not listed here leaves the numeric code untouched.
    const QString su = situacao.toUpper();
    if (su == QLatin1String("EM ABERTO"))
        t.CodigoEstadoTituloCobranca = QStringLiteral("1");
    else if (su == QLatin1String("BAIXADO") || su == QLatin1String("CANCELADO"))
        t.CodigoEstadoTituloCobranca = QStringLiteral("7");
    else if (su == QLatin1String("LIQUIDADO"))
        t.CodigoEstadoTituloCobranca = QStringLiteral("6");
    // v3 reads the history of settled and written-off titles, whatever the case of the status. The
    // other layout does so only for the exact text "Liquidado".
    const bool historico = v3 ? (su == QLatin1String("LIQUIDADO") || su == QLatin1String("BAIXADO")) : situacao == QLatin1String("Liquidado");
    if (historico) {
        // Amounts exist only inside the description text, hence ValorAposRS. Type 6 gives payment
        // date and amount, type 4 the collection cost in v3. With several entries of one type the
        // last in the list wins.
        for (const QJsonValue& hv : o.value(QStringLiteral("listaHistorico")).toArray()) {
            const QJsonObject h = hv.toObject();
            const int tipo = h.value(QStringLiteral("tipoHistorico")).toInt();
            const QString descricao = h.value(QStringLiteral("descricaoHistorico")).toString();
            if (tipo == 4 && v3) {
                t.ValorDespesaCobranca = ValorAposRS(descricao);
            } else if (tipo == 6) {
                t.DataBaixa = TextoParaData(h.value(QStringLiteral("dataHistorico")).toString());
                t.ValorPago = ValorAposRS(descricao);
            }
        }
    }
    const QJsonValue pv = o.value(QStringLiteral("pagador"));
    // Without a payer object the payer fields keep what they had, instead of being overwritten
    // with empty texts.
    if (pv.isObject()) {
        const QJsonObject p = pv.toObject();
        TZUDaBoletoSacadoRet& sr = t.Sacado;
        sr.NomeSacado = Texto(p.value(QStringLiteral("nome")));
        sr.Cidade = Texto(p.value(QStringLiteral("cidade")));
        sr.UF = Texto(p.value(QStringLiteral("uf")));
        sr.Bairro = Texto(p.value(QStringLiteral("bairro")));
        sr.CEP = Texto(p.value(QStringLiteral("cep")));
        sr.Numero = Texto(p.value(QStringLiteral("numero")));
        sr.Logradouro = Texto(p.value(QStringLiteral("endereco")));
        sr.CNPJCPF = Texto(p.value(QStringLiteral("numeroCpfCnpj")));
    }
}

} // namespace sicoob

// Production and test share one token host, so both addresses get the same value. The block is
// skipped when the base has no OAuth object.
TBoletoW_Sicoob::TBoletoW_Sicoob(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    if (FOAuth) {
        FOAuth->URL().URLProducao = QLatin1String(sicoob::kHostOAuth);
        FOAuth->URL().URLHomologacao = QLatin1String(sicoob::kHostOAuth);
        FOAuth->URL().SetPathURI(QStringLiteral("/auth/realms/cooperado/protocol/openid-connect/token"));
        FOAuth->Payload = true;
    }
}

void TBoletoW_Sicoob::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

// Clears the parameters first, so that a second call on the same object doesn't add client_id
// twice. An empty ClientID adds no header.
void TBoletoW_Sicoob::GerarHeader()
{
    ClearHeaderParams();
    DefinirTipoConteudo();
    FPKeyUser.clear();
    const QString id = Boleto().Cedente().CedenteWS.ClientID;
    if (!id.isEmpty())
        AddHeaderParam(QStringLiteral("client_id"), id);
}

// Production uses the token obtained through OAuth. The other environments take it from KeyUser,
// and a blank one stops the send with an exception instead of going out with an empty bearer.
void TBoletoW_Sicoob::DefinirAutorizacao()
{
    if (FDFeSSL->Ambiente == TTipoAmbienteWS::tawsProducao) {
        FPAuthorization = AutorizacaoBearer();
        return;
    }
    // The sandbox's access token is the account's setting, never one built in.
    const QString token = Boleto().Cedente().CedenteWS.KeyUser.trimmed();
    if (token.isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Token de acesso do ambiente de testes não informado (KeyUser)"));
    // The log learns the token before it is placed in the header, so it is known there by the time
    // the request is written.
    FBoletoWS.Log().Segredo(token);
    FPAuthorization = QStringLiteral("Authorization: Bearer ") + token;
}

void TBoletoW_Sicoob::ObterTokenOAuth(QString& AToken)
{
    if (FOAuth)
        FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

// Client credentials without a secret: the form carries only id, scope and grant type, so the
// requirement for one is switched off as well.
void TBoletoW_Sicoob::MontarParamsOAuth()
{
    const TZUDaCedenteWS& c = Boleto().Cedente().CedenteWS;
    FParamsOAuth = FormularioCodificado({{QStringLiteral("client_id"), c.ClientID},
                                         {QStringLiteral("scope"), c.Scope},
                                         {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}});
    FOAuth->ExigirClientSecret = false;
}

// The base addresses are set even without a title; the path depends on the title and is added only
// when there is one.
void TBoletoW_Sicoob::DefinirURL()
{
    const QString base = QStringLiteral("/cobranca-bancaria/") + Versao();
    FPURL->URLProducao = QLatin1String(sicoob::kHostApi) + base;
    FPURL->URLHomologacao = QLatin1String(sicoob::kHostSandbox) + QStringLiteral("/sicoob/sandbox") + base;
    if (!FTitulo)
        return;
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/boletos"));
        break;
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(QStringLiteral("/boletos/baixa"));
        break;
    case TOperacao::tpConsultaDetalhe:
        FPURL->SetPathURI(QStringLiteral("/boletos"),
                          {{QStringLiteral("numeroContrato"), SoDigitos(Boleto().Cedente().CodigoCedente)},
                           {QStringLiteral("modalidade"), QStringLiteral("1")},
                           {QStringLiteral("nossoNumero"), sicoob::NossoNumeroConsulta(Boleto(), *FTitulo)}});
        break;
    case TOperacao::tpAltera: {
        // Several occurrences share a path and are told apart by the verb chosen in GerarDados:
        // protest is a POST and its suspension a DELETE on the same address. A new occurrence
        // needs an entry here and, if it has its own verb or fields, a case there. A type not
        // listed gets an empty path.
        static const QHash<T, const char*> caminhos{
            {T::toRemessaBaixar, "/boletos/baixa"},
            {T::toRemessaAlterarSeuNumero, "/boletos/seu-numero"},
            {T::toRemessaConcederDesconto, "/boletos/descontos"},
            {T::toRemessaAlterarDesconto, "/boletos/descontos"},
            {T::toRemessaAlterarVencimento, "/boletos/prorrogacoes/data-vencimento"},
            {T::toRemessaProtestar, "/boletos/protestos"},
            {T::toRemessaSustarProtesto, "/boletos/protestos"},
            {T::toRemessaCobrarJurosMora, "/boletos/encargos/juros-mora"},
            {T::toRemessaAlterarJurosMora, "/boletos/encargos/juros-mora"},
            {T::toRemessaAlterarMulta, "/boletos/encargos/multas"},
            {T::toRemessaAlterarValorAbatimento, "/boletos/abatimentos"},
            {T::toRemessaAlterarEspecieTitulo, "/boletos/especie-documento"},
            {T::toRemessaExcluirNegativacaoSerasaBaixar, "/boletos/negativacoes"},
            {T::toRemessaPedidoNegativacao, "/boletos/negativacoes"},
            {T::toRemessaExcluirNegativacaoBaixar, "/boletos/negativacoes"},
        };
        FPURL->SetPathURI(QLatin1String(caminhos.value(FTitulo->OcorrenciaOriginal.Tipo, "")));
        break;
    }
    default:
        break;
    }
}

// Common start of building a request: sets the address, then refuses operations the class can't
// serve. The list query passes only when Versao() is "v3"; everything else outside the four title
// operations throws before a body exists.
TOperacao TBoletoW_Sicoob::IniciarDados()
{
    if (FBoleto)
        DefinirURL();
    const TOperacao op = Operacao();
    const bool aceita = op == TOperacao::tpInclui || op == TOperacao::tpAltera || op == TOperacao::tpBaixa
                        || op == TOperacao::tpConsultaDetalhe || (op == TOperacao::tpConsulta && Versao() == QLatin1String("v3"));
    if (!aceita)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    return op;
}

void TBoletoW_Sicoob::GerarDados()
{
    const TOperacao op = IniciarDados();
    // Without a title the method returns with address set but verb and body unchanged.
    if (!FTitulo)
        return;
    TZUDaTitulo& t = *FTitulo;
    const TZUDaCedente& c = Boleto().Cedente();
    // This layout takes an array even for a single title, so each body is wrapped in brackets.
    auto emArray = [](const TBoletoWSJsonObjeto& o) -> QString { return QLatin1Char('[') + o.toString() + QLatin1Char(']'); };
    // The three keys that identify the title in write-offs and changes. A contract that doesn't
    // parse is sent as 0 and a modality that doesn't parse as 1.
    auto chaves = [&] {
        TBoletoWSJsonObjeto o;
        o.Add(QStringLiteral("numeroContrato"), sicoob::Inteiro(c.CodigoCedente, 0));
        o.Add(QStringLiteral("modalidade"), sicoob::Inteiro(c.Modalidade, 1));
        o.Add(QStringLiteral("nossoNumero"), sicoob::NossoNumeroCampo(Boleto(), t));
        return o;
    };
    // SeuNumero comes before the document number here, the reverse of the registration order in
    // sicoob::SeuNumero, and blanks count as empty.
    auto seuNumeroBaixa = [&] {
        if (!t.SeuNumero.trimmed().isEmpty())
            return t.SeuNumero.trimmed();
        if (!t.NumeroDocumento.trimmed().isEmpty())
            return t.NumeroDocumento.trimmed();
        return sicoob::DigitosCampoNossoNumero(Boleto(), t);
    };
    switch (op) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPDadosMsg = emArray(sicoob::Inclusao(Boleto(), t, false));
        break;
    case TOperacao::tpBaixa: {
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        TBoletoWSJsonObjeto o = chaves();
        o.Add(QStringLiteral("seuNumero"), seuNumeroBaixa());
        FPDadosMsg = emArray(o);
        break;
    }
    // The query's parameters are all in the address built by DefinirURL; clearing the body keeps
    // an earlier request's text out of the GET.
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        FPDadosMsg.clear();
        break;
    // Changes start as PATCH with the identifying keys; the cases below add fields or replace the
    // verb. An occurrence without a case is sent as PATCH with the keys alone.
    default: {
        FMetodoHTTP = TMetodoHTTP::htPATCH;
        TBoletoWSJsonObjeto o = chaves();
        switch (t.OcorrenciaOriginal.Tipo) {
        case T::toRemessaBaixar:
        case T::toRemessaAlterarSeuNumero:
            o.Add(QStringLiteral("seuNumero"), seuNumeroBaixa());
            break;
        case T::toRemessaConcederDesconto:
        case T::toRemessaAlterarDesconto:
            sicoob::GerarDesconto(o, t, false);
            break;
        case T::toRemessaAlterarVencimento:
            // An invalid due date adds no field, so the body then holds just the identifying keys.
            // Rebate and document type below follow the same pattern.
            if (t.Vencimento().isValid())
                o.Add(QStringLiteral("dataVencimento"), sicoob::Data(t.Vencimento(), false));
            break;
        // Protest and negative listing need no further fields; the verb and the path carry the
        // request.
        case T::toRemessaProtestar:
        case T::toRemessaPedidoNegativacao:
            FMetodoHTTP = TMetodoHTTP::htPOST;
            break;
        case T::toRemessaSustarProtesto:
        case T::toRemessaExcluirNegativacaoSerasaBaixar:
            FMetodoHTTP = TMetodoHTTP::htDELETE;
            break;
        case T::toRemessaCobrarJurosMora:
        case T::toRemessaAlterarJurosMora:
            sicoob::GerarJuros(o, t, false);
            break;
        case T::toRemessaAlterarMulta:
            sicoob::GerarMulta(o, t, false);
            break;
        case T::toRemessaAlterarValorAbatimento:
            if (t.ValorAbatimento != Decimal())
                o.Add(QStringLiteral("valorAbatimento"), t.ValorAbatimento);
            break;
        case T::toRemessaAlterarEspecieTitulo:
            if (!t.EspecieDoc.isEmpty())
                o.Add(QStringLiteral("especieDocumento"), t.EspecieDoc);
            break;
        default:
            break;
        }
        FPDadosMsg = emArray(o);
        break;
    }
    }
}

// Applies the certificate settings before the base class takes over, as Enviar does, so either
// entry point can be called on its own.
void TBoletoW_Sicoob::GerarRemessa(QString& AText)
{
    ConfigurarCertificadoHTTP();
    TBoletoWSREST::GerarRemessa(AText);
}

bool TBoletoW_Sicoob::Enviar()
{
    // Before the token request, which goes over the same connection settings.
    ConfigurarCertificadoHTTP();
    return TBoletoWSREST::Enviar();
}

// Reads the reply to one title. False means the body could not be read as expected or a detail
// query came back without content; rejections by the bank are reported in the list and leave the
// result as it was.
bool TRetornoEnvio_Sicoob::LerRetorno(TZUDaBoletoRetornoWS& retorno)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    const bool resultado = sicoob::IniciarLeitura(*this, retorno, op);
    // An empty body is not an error in itself: the result is true except for the detail query with
    // 204, which IniciarLeitura has already turned into a rejection.
    if (FRetWS.trimmed().isEmpty())
        return resultado;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    retorno.JSON = FRetWS;
    const QJsonObject o = doc.object();
    const QJsonValue resultadoJson = o.value(QStringLiteral("resultado"));
    // A registration reply carries one status per title in an array, and codes above 299 become
    // rejections. For a detail reply "resultado" is an object, toArray() yields an empty list and
    // the loop does nothing.
    for (const QJsonValue& v : resultadoJson.toArray()) {
        const QJsonObject st = v.toObject().value(QStringLiteral("status")).toObject();
        if (st.value(QStringLiteral("codigo")).toInt() > 299) {
            TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
            r.Codigo = sicoob::Texto(st.value(QStringLiteral("codigo")));
            r.Mensagem = st.value(QStringLiteral("mensagem")).toString();
        }
    }
    // Errors in this shape have no "resultado"-style messages; code and texts sit at the top
    // level, and the joined text also goes to MsgRetorno.
    if (o.contains(QStringLiteral("httpCode"))) {
        TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
        r.Codigo = sicoob::Texto(o.value(QStringLiteral("httpCode")));
        r.Mensagem = o.value(QStringLiteral("httpMessage")).toString() + QStringLiteral(". ")
                     + o.value(QStringLiteral("moreInformation")).toString();
        retorno.MsgRetorno = r.Mensagem;
    }
    sicoob::RejeicoesMensagens(resultadoJson.toObject(), retorno);
    // Title data is skipped once something was rejected, but the result can still be true, so
    // callers have to check the rejection list too.
    if (retorno.ListaRejeicao().Count() > 0)
        return resultado;
    if (op == TOperacao::tpInclui) {
        // On an empty or missing array first() gives an undefined value, which fails the object
        // test below and returns false. Only the first title is read, matching the single one
        // sent.
        const QJsonValue primeiro = resultadoJson.toArray().first();
        if (!primeiro.isObject())
            return false;
        sicoob::LerBoleto(primeiro.toObject().value(QStringLiteral("boleto")).toObject(), retorno, FZUDaTitulo, false, false);
    } else if (op == TOperacao::tpConsultaDetalhe) {
        if (!resultadoJson.isObject())
            return false;
        sicoob::LerBoleto(resultadoJson.toObject(), retorno, FZUDaTitulo, true, false);
    }
    return resultado;
}

// Fills one return record per listed title. The first record is created before the body is looked
// at, so HTTP code and rejections have a place even when no title follows.
bool TRetornoEnvio_Sicoob::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.trimmed().isEmpty())
        return true;
    QJsonParseError erro{};
    const QJsonObject o = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro).object();
    // Unreadable JSON throws here, while LerRetorno answers it with false.
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaBoletoWSException(erro.errorString());
    if (HTTPResultCode >= 400)
        sicoob::RejeicoesLista(o, primeiro);
    if (primeiro.ListaRejeicao().Count() > 0)
        return true;
    // The first title reuses the record created above and only later ones add a record: three
    // titles give three records, an empty list leaves the one without title data.
    bool usarPrimeiro = true;
    for (const QJsonValue& v : o.value(QStringLiteral("resultado")).toArray()) {
        const QJsonObject e = v.toObject();
        TZUDaBoletoRetornoWS& r = usarPrimeiro ? primeiro : FZUDaBoleto.CriarRetornoWebNaLista();
        usarPrimeiro = false;
        r.HTTPResultCode = HTTPResultCode;
        auto s = [&e](const char* k) { return sicoob::Texto(e.value(QLatin1String(k))); };
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        // Identification block and title get the same value, since callers may read either.
        id.CodBarras = t.CodBarras = s("codigoBarras");
        id.LinhaDig = t.LinhaDig = s("linhaDigitavel");
        id.NossoNum = t.NossoNumero = s("nossoNumero");
        r.indicadorContinuidade = false;
        t.Vencimento = sicoob::TextoParaData(s("dataVencimento"));
        // The list uses its own key names, such as "valorNominal" here and "logradouro" and
        // "cpfCnpj" for the payer, so LerBoleto can't read these entries.
        t.ValorDocumento = sicoob::Valor(e.value(QStringLiteral("valorNominal")));
        t.ValorAtual = t.ValorDocumento;
        t.ValorPago = sicoob::Valor(e.value(QStringLiteral("valorTotalRecebimento")));
        t.ValorMoraJuros = sicoob::Valor(e.value(QStringLiteral("mora")).toObject().value(QStringLiteral("valor")));
        t.PercentualMulta = ValorJson(e.value(QStringLiteral("multa")).toObject().value(QStringLiteral("taxa")));
        t.NumeroDocumento = s("seuNumero");
        t.SeuNumero = s("identificacaoBoletoEmpresa").trimmed();
        t.DataRegistro = sicoob::TextoParaData(s("dataEmissao"));
        t.EstadoTituloCobranca = s("situacao");
        // One status timestamp fills both movement and credit date; TextoParaData drops its time
        // part.
        t.DataMovimento = t.DataCredito = sicoob::TextoParaData(s("dataHoraSituacao"));
        const QJsonObject p = e.value(QStringLiteral("pagador")).toObject();
        auto ps = [&p](const char* k) { return sicoob::Texto(p.value(QLatin1String(k))); };
        t.Sacado.NomeSacado = ps("nome");
        t.Sacado.Cidade = ps("cidade");
        t.Sacado.UF = ps("uf");
        t.Sacado.Bairro = ps("bairro");
        t.Sacado.CEP = ps("cep");
        t.Sacado.Numero = ps("numero");
        t.Sacado.Logradouro = ps("logradouro");
        t.Sacado.CNPJCPF = ps("cpfCnpj");
        if (t.EstadoTituloCobranca == QLatin1String("CANCELADO") || t.EstadoTituloCobranca == QLatin1String("EXPIRADO")
            || t.EstadoTituloCobranca == QLatin1String("Liquidado")) {
            t.ValorPago = t.ValorDocumento;
            t.DataBaixa = t.DataMovimento;
        }
    }
    return true;
}

} // namespace kiv::finance::boleto
