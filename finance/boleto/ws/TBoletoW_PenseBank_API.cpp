/*
 * Registers, changes, writes off, cancels and queries boletos at the PenseBank REST service, and
 * turns its JSON replies into return records. On the sending side GerarDados picks the HTTP
 * method, the path and the body from the current operation; the path travels in FCaminho to
 * DefinirURL, and the key that GerarHeader stores in FKeyUser ends up inside the inclusion body.
 * On the reading side RetornoEnvio fills the title's own record, or goes to LerListaRetorno when
 * no title is loaded. Errors reported by the service become entries in a record's rejection list,
 * and both readers stop before the boleto data once that list has an entry.
 */
#include "TBoletoW_PenseBank_API.h"

#include "LeituraJson.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

// Two date layouts are in use: 5 March 2024 gives "05/03/2024" here and "05.03.2024" from
// dataPonto. The dotted form goes into the desconto and multa groups, the slashed one into the
// other dates sent. An invalid date gives an empty text in both.
QString dataBarra(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString dataPonto(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// The code is the position in the table counted from 1, so the order of the entries is part of the
// protocol: "CH" gives 1, "DM" gives 2 and "PC" gives 22. Inserting or moving an entry would
// change the code of those after it.
int codigoEspecie(const QString& especie)
{
    static const char* const kEspecies[] = {"CH", "DM", "DMI", "DS", "DSI", "DR", "LC", "NCC", "NCE", "NCI", "NCR",
                                            "NP", "NPR", "TM", "TS", "NS", "RC", "FAT", "ND", "AP", "ME", "PC"};
    for (int i = 0; i < int(std::size(kEspecies)); ++i)
        if (especie == QLatin1String(kEspecies[i]))
            return i + 1;
    // A text outside the table may already be the numeric code, so "4" goes as 4. The comparison
    // above is case-sensitive, so "dm" also lands here and not on 2.
    return platform::intOrZero(especie);
}

// Only the letters a to z are raised; accented letters keep their case, so "são" becomes "SãO".
// This differs from campoBeneficiario, which uses Qt's full upper-casing.
QString maiusculasAZ(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
    return r;
}

// Characters outside the accepted set are dropped, not replaced: "NF 12/3-a" becomes "NF 123-A".
// The filter works on the upper-cased text, which is why only capitals appear in the ranges and in
// the accent list.
QString campoBeneficiario(const QString& texto)
{
    static const QString kAcentos = QStringLiteral("ÀÁÂÃÄÅÈÉÊËÌÍÎÏÒÓÔÕÖÙÚÛÜ");
    QString r;
    for (const QChar c : texto.toUpper())
        if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || kAcentos.contains(c))
            r += c;
    // The cut comes before the trim, so a blank left at either end of the 30 characters goes too
    // and the result may be shorter than 30.
    return r.left(30).trimmed();
}


// A day/month/year text of a reply.
QDate lerData(const QJsonValue& v) { return QDate::fromString(v.toString().trimmed().left(10), QStringLiteral("dd/MM/yyyy")); }

} // namespace

TBoletoW_PenseBank_API::TBoletoW_PenseBank_API(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
}

void TBoletoW_PenseBank_API::ObterTokenOAuth(QString& AToken)
{
    // The client id is the token itself: nothing is asked of the bank.
    AToken = FOAuth->ClientID();
    FBoletoWS.Log().Segredo(AToken);
}

void TBoletoW_PenseBank_API::DefinirAutorizacao()
{
    QString token;
    ObterTokenOAuth(token);
    FPAuthorization = QStringLiteral("Authorization: Bearer ") + token;
}

void TBoletoW_PenseBank_API::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_PenseBank_API::GerarHeader()
{
    DefinirTipoConteudo();
    // The key is kept in FKeyUser because CorpoInclusao writes it into the body as cnpjSh; it has
    // to be set before that body is built. FPKeyUser is emptied in every case, with or without a
    // title.
    if (FTitulo)
        FKeyUser = Boleto().Cedente().CedenteWS.KeyUser;
    FPKeyUser.clear();
}

// The path is whatever GerarDados, or CorpoAlteracao on its behalf, last left in FCaminho, so
// GerarDados has to run before this for the URL to match the operation.
void TBoletoW_PenseBank_API::DefinirURL()
{
    FPURL->URLProducao = QStringLiteral("https://api.pensebank.com.br");
    FPURL->URLHomologacao = QStringLiteral("https://sandbox.pensebank.com.br");
    FPURL->SetPathURI(FCaminho);
}

// The pair of fields that names an existing boleto, shared by write-off, cancellation and most
// alterations. FTitulo is used without a test, so callers must have checked it for null.
TBoletoWSJsonObjeto TBoletoW_PenseBank_API::Identificacao()
{
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("idboleto"), FTitulo->NumeroDocumento)
        .Add(QStringLiteral("numeroTituloCliente"), Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo));
    return o;
}

void TBoletoW_PenseBank_API::GerarDados()
{
    // Body and path are emptied first so that nothing of a previous request is left when a branch
    // below sets only one of them or neither.
    FPDadosMsg.clear();
    FCaminho.clear();
    const TOperacao op = Operacao();
    switch (op) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FCaminho = QStringLiteral("/Boleto");
        if (FTitulo)
            FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpAltera:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        // The path of an alteration depends on the title's occurrence, so CorpoAlteracao sets
        // FCaminho as well as returning the body. Without a title the body is an empty object and
        // no path is chosen.
        FPDadosMsg = FTitulo ? CorpoAlteracao() : QStringLiteral("{}");
        break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FCaminho = op == TOperacao::tpBaixa ? QStringLiteral("/BoletoBaixa") : QStringLiteral("/BoletoCancelamento");
        if (FTitulo)
            FPDadosMsg = Identificacao().toString();
        break;
    case TOperacao::tpConsulta:
        FMetodoHTTP = TMetodoHTTP::htGET;
        FCaminho = QStringLiteral("/BoletoConsulta");
        if (FTitulo)
            FPDadosMsg = CorpoConsulta();
        break;
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        FCaminho = QStringLiteral("/BoletoConsultaLista");
        break;
    default:
        // An operation without a branch raises, after the body and path have already been cleared.
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    }
}

// Chooses both path and body from the occurrence type. Besides returning the text it changes
// FCaminho, which DefinirURL reads later. It needs a title; GerarDados calls it only when there is
// one.
QString TBoletoW_PenseBank_API::CorpoAlteracao()
{
    TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto o;
    switch (t.OcorrenciaOriginal.Tipo) {
    case TZUDaTipoOcorrencia::toRemessaAlterarVencimento:
        FCaminho = QStringLiteral("/BoletoProrrogacao");
        if (t.Vencimento().isValid())
            o.Add(QStringLiteral("idboleto"), t.NumeroDocumento)
                .Add(QStringLiteral("dataVencimento"), dataBarra(t.Vencimento()))
                .Add(QStringLiteral("numeroTituloCliente"), Boleto().Banco().BancoClass().MontarCampoNossoNumero(t));
        break;
    case TZUDaTipoOcorrencia::toRemessaProtestar:
        FCaminho = QStringLiteral("/BoletoProtesto");
        if (t.DiasDeProtesto() > 0)
            o = Identificacao().Add(QStringLiteral("quantidadeDiasProtesto"), t.DiasDeProtesto());
        break;
    // Four occurrences share the /BoletoNegativacao path and are told apart by tipoNegativacao: 1
    // and 2 for the requests, which also carry the number of days, and 3 and 4 for the exclusions,
    // which do not.
    case TZUDaTipoOcorrencia::toRemessaNegativacaoSerasa:
        FCaminho = QStringLiteral("/BoletoNegativacao");
        o = Identificacao().Add(QStringLiteral("quantidadeDiasNegativacao"), t.DiasDeNegativacao()).Add(QStringLiteral("tipoNegativacao"), 2);
        break;
    case TZUDaTipoOcorrencia::toRemessaExcluirNegativacaoSerasaBaixar:
        FCaminho = QStringLiteral("/BoletoNegativacao");
        o = Identificacao().Add(QStringLiteral("tipoNegativacao"), 4);
        break;
    case TZUDaTipoOcorrencia::toRemessaPedidoNegativacao:
        FCaminho = QStringLiteral("/BoletoNegativacao");
        o = Identificacao().Add(QStringLiteral("quantidadeDiasNegativacao"), t.DiasDeNegativacao()).Add(QStringLiteral("tipoNegativacao"), 1);
        break;
    case TZUDaTipoOcorrencia::toRemessaExcluirNegativacaoBaixar:
        FCaminho = QStringLiteral("/BoletoNegativacao");
        o = Identificacao().Add(QStringLiteral("tipoNegativacao"), 3);
        break;
    default:
        break;
    }
    return o.toString();
}

QString TBoletoW_PenseBank_API::CorpoConsulta()
{
    TZUDaTitulo& t = *FTitulo;
    // The title's own SeuNumero comes first, and NumeroDocumento stands in when it is empty.
    const QString id = t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero;
    const QString nosso = t.GetNossoNumero();
    // Not numbered yet: empty, or the zeros the title is padded with (to the layout's length for
    // its wallet and agreement).
    const bool semNosso = std::all_of(nosso.cbegin(), nosso.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    TBoletoWSJsonObjeto o;
    // Selects which identifier the service is asked by. With SeuNumero "A7" and the number
    // "0000000000" the body holds only idexterno "A7"; with "0000000123" it holds idboleto "A7"
    // and the formatted numeroTituloCliente. An empty id takes the second form too.
    if (!id.isEmpty() && semNosso)
        o.Add(QStringLiteral("idexterno"), id);
    else
        o.Add(QStringLiteral("idboleto"), id).Add(QStringLiteral("numeroTituloCliente"), Boleto().Banco().BancoClass().MontarCampoNossoNumero(t));
    return o.toString();
}

QString TBoletoW_PenseBank_API::CorpoInclusao()
{
    TZUDaTitulo& t = *FTitulo;
    const TZUDaSacado& s = t.Sacado;
    const QString cepDigitos = SoDigitos(s.CEP);
    // A postal code without digits stops the inclusion before any body is built, since the code is
    // sent below as a number and an empty text would turn into 0.
    if (cepDigitos.isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("CEP do pagador inválido: \"%1\"").arg(s.CEP));
    const TZUDaCedenteWS& ws = Boleto().Cedente().CedenteWS;
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("idexterno"), t.SeuNumero)
        .Add(QStringLiteral("dataEmissao"), dataBarra(t.DataDocumento))
        .Add(QStringLiteral("dataVencimento"), dataBarra(t.Vencimento()))
        .Add(QStringLiteral("valorOriginal"), t.ValorDocumento())
        .Add(QStringLiteral("valorAbatimento"), t.ValorAbatimento);
    // The protest term is sent as days counted from the due date, not as a date: due on the 10th
    // with protest on the 15th of the same month gives 5.
    if (t.DataProtesto().isValid())
        o.Add(QStringLiteral("quantidadeDiasProtesto"), t.Vencimento().daysTo(t.DataProtesto()));
    if (t.DiasDeNegativacao() > 0)
        o.Add(QStringLiteral("quantidadeDiasNegativacao"), t.DiasDeNegativacao()).Add(QStringLiteral("orgaoNegativador"), json::inteiro(t.OrgaoNegativador).value_or(0));
    // Both fields are sent in either case. A limit date turns into days after the due date, so 10
    // March to 9 April gives "S" and 30; without one the pair is "N" and 0.
    if (t.DataLimitePagto.isValid())
        o.Add(QStringLiteral("indicadorAceiteTituloVencido"), QStringLiteral("S"))
            .Add(QStringLiteral("numeroDiasLimiteRecebimento"), t.Vencimento().daysTo(t.DataLimitePagto));
    else
        o.Add(QStringLiteral("indicadorAceiteTituloVencido"), QStringLiteral("N")).Add(QStringLiteral("numeroDiasLimiteRecebimento"), 0);
    o.Add(QStringLiteral("codigoAceite"), t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Add(QStringLiteral("codigoTipoTitulo"), codigoEspecie(t.EspecieDoc))
        .Add(QStringLiteral("descricaoTipoTitulo"), t.EspecieDoc);
    if (t.TipoPagamento == TTipo_Pagamento::tpAceita_Qualquer_Valor)
        o.Add(QStringLiteral("indicadorPermissaoRecebimentoParcial"), QStringLiteral("S"));
    // Each of the three texts has its own rule: the first is filtered and cut to 30 characters,
    // the second trimmed and then cut to 15, the third trimmed and cut to 105. The message lines
    // are joined with line breaks, which count towards the 105.
    o.Add(QStringLiteral("campoUtilizacaoBeneficiario"), campoBeneficiario(t.NumeroDocumento))
        .Add(QStringLiteral("numeroTituloBeneficiario"), maiusculasAZ(t.SeuNumero.isEmpty() ? t.NumeroDocumento : t.SeuNumero).trimmed().left(15))
        .Add(QStringLiteral("mensagemBloquetoOcorrencia"), maiusculasAZ(t.Mensagem.join(QLatin1Char('\n')).trimmed().left(105)));
    if (t.DataDesconto.isValid()) {
        TBoletoWSJsonObjeto d;
        // The numeric value of the enumerator is sent as it is, so reordering TZUDaTipoDesconto
        // would change the request. Fixed-amount and percentage discounts add ValorDesconto under
        // their own key; other types send only the type and the date.
        d.Add(QStringLiteral("tipo"), static_cast<int>(t.TipoDesconto)).Add(QStringLiteral("dataExpiracao"), dataPonto(t.DataDesconto));
        if (t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
            d.Add(QStringLiteral("valor"), t.ValorDesconto);
        else if (t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada)
            d.Add(QStringLiteral("porcentagem"), t.ValorDesconto);
        o.Add(QStringLiteral("desconto"), d);
    }
    if (t.ValorMoraJuros > 0) {
        bool ok = false;
        // CodigoMora is taken as the service's type number when it reads as an integer, and an
        // empty or non-numeric text becomes 3. Type 1 sends ValorMoraJuros as an amount and type 2
        // as a percentage; other types carry no figure.
        int tipo = t.CodigoMora.trimmed().toInt(&ok);
        if (!ok)
            tipo = 3;
        TBoletoWSJsonObjeto j;
        j.Add(QStringLiteral("tipo"), tipo);
        if (tipo == 1)
            j.Add(QStringLiteral("valor"), t.ValorMoraJuros);
        else if (tipo == 2)
            j.Add(QStringLiteral("porcentagem"), t.ValorMoraJuros);
        o.Add(QStringLiteral("jurosMora"), j);
    }
    if (t.DataMulta.isValid()) {
        // PercentualMulta serves both meanings, with MultaValorFixo telling them apart: 2 with the
        // flag off gives type 2 and porcentagem 2, with the flag on type 1 and valor 2. Zero or
        // less gives type 3, which is sent without date or figure.
        const int tipo = t.PercentualMulta <= 0 ? 3 : (t.MultaValorFixo ? 1 : 2);
        TBoletoWSJsonObjeto m;
        m.Add(QStringLiteral("tipo"), tipo);
        if (tipo != 3)
            m.Add(QStringLiteral("data"), dataPonto(t.DataMulta))
                .Add(tipo == 1 ? QStringLiteral("valor") : QStringLiteral("porcentagem"), t.PercentualMulta);
        o.Add(QStringLiteral("multa"), m);
    }
    const QString documento = LetrasEDigitos(s.CNPJCPF);
    TBoletoWSJsonObjeto pagador;
    // Eleven characters is the length of a CPF and gives 1; any other length, an empty document
    // included, gives 2. The document itself is sent as text.
    pagador.Add(QStringLiteral("tipoInscricao"), documento.size() == 11 ? 1 : 2)
        .Add(QStringLiteral("numeroInscricao"), documento)
        .Add(QStringLiteral("nome"), s.NomeSacado)
        .Add(QStringLiteral("endereco"), s.Logradouro + QLatin1Char(' ') + s.Numero)
        .Add(QStringLiteral("cep"), cepDigitos.toLongLong())
        .Add(QStringLiteral("cidade"), s.Cidade)
        .Add(QStringLiteral("bairro"), s.Bairro)
        .Add(QStringLiteral("uf"), s.UF)
        .Add(QStringLiteral("telefone"), s.Fone)
        .Add(QStringLiteral("email"), s.Email);
    o.Add(QStringLiteral("pagador"), pagador);
    const TZUDaSacadoAvalista& a = s.SacadoAvalista;
    if (!a.CNPJCPF.isEmpty()) {
        const QString doc = LetrasEDigitos(a.CNPJCPF);
        TBoletoWSJsonObjeto f;
        f.Add(QStringLiteral("tipoInscricao"), doc.size() == 11 ? 1 : 2).Add(QStringLiteral("numeroInscricao"), json::inteiro(doc).value_or(0)).Add(QStringLiteral("nome"), a.NomeAvalista);
        o.Add(QStringLiteral("beneficiarioFinal"), f);
    }
    o.Add(QStringLiteral("cnpjSh"), FKeyUser)
        .Add(QStringLiteral("pix"), ws.IndicadorPix)
        .Add(QStringLiteral("emailGeracao"), ws.IndicadorEmail)
        .Add(QStringLiteral("sms"), ws.IndicadorSMS)
        .Add(QStringLiteral("fatura"), false);
    return o.toString();
}

// ---- reader ----

namespace {

// The reply without its "ERRO:" prefix, parsed; a reply that is no JSON raises.
QJsonObject analisar(const QString& texto, QString& limpo)
{
    // The cleaned text is handed back through limpo even when parsing then fails, because it is
    // set before the exception is raised.
    limpo = texto.trimmed();
    if (limpo.startsWith(QLatin1String("ERRO:")))
        limpo = limpo.mid(5).trimmed();
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(limpo.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaBoletoWSException(QStringLiteral("Retorno inválido do banco: ") + erro.errorString());
    // Valid JSON whose top level is not an object, such as an array, gives an empty object here
    // and not an error, so later lookups find nothing.
    return d.object();
}

void rejeitar(TZUDaBoletoRetornoWS& r, const QString& codigo, const QString& mensagem)
{
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = codigo;
    j.Mensagem = mensagem;
}

// The bank's complaint: its "message", else its lists of errors.
void lerErros(const QJsonObject& o, int status, TZUDaBoletoRetornoWS& r)
{
    // A text message wins and ends the reading, with the HTTP status as its code. On success the
    // service uses the same "message" key for the object holding the boleto, which LerRetorno
    // reads.
    const QString mensagem = TextoJson(o.value(QStringLiteral("message")));
    if (!mensagem.isEmpty()) {
        rejeitar(r, QString::number(status), mensagem);
        return;
    }
    const QJsonArray erros = o.value(QStringLiteral("erros")).toArray();
    for (const QJsonValue& v : erros)
        rejeitar(r, TextoJson(v.toObject().value(QStringLiteral("codigo"))), v.toObject().value(QStringLiteral("mensagem")).toString());
    // The English list with code and message is looked at only when "erros" is missing or empty,
    // so the two lists are never mixed.
    if (erros.isEmpty())
        for (const QJsonValue& v : o.value(QStringLiteral("errors")).toArray())
            rejeitar(r, TextoJson(v.toObject().value(QStringLiteral("code"))), v.toObject().value(QStringLiteral("message")).toString());
}

} // namespace

// With titles loaded, AIndex must be a valid position in the list; it also decides which title
// FZUDaTitulo points to afterwards. With none loaded the index is ignored and the reply is read as
// a list.
bool TRetornoEnvio_PenseBank_API::RetornoEnvio(int AIndex)
{
    TListadeBoletos& lista = FZUDaBoleto.ListadeBoletos();
    if (lista.Count() == 0)
        return LerListaRetorno();
    FZUDaTitulo = &lista.Objects(AIndex);
    const bool r = LerRetorno(FZUDaTitulo->RetornoWeb);
    (void)FZUDaTitulo->GetQrCode();
    return r;
}

// True means the reply was read, not that the service accepted the request: rejections also return
// true, so callers have to look at ListaRejeicao. False comes from a query reply without a valid
// due date or from an exception while the fields are read.
bool TRetornoEnvio_PenseBank_API::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = op;
    // An empty reply still counts as read; the record then holds just the status, the text sent
    // and the operation.
    if (FRetWS.isEmpty())
        return true;
    QString texto;
    // Parsing stands outside the try block, so a reply that is not JSON raises to the caller,
    // while a failure further down becomes a false result.
    const QJsonObject o = analisar(FRetWS, texto);
    r.MsgRetorno = texto;
    r.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    try {
        if (HTTPResultCode >= 400) {
            lerErros(o, HTTPResultCode, r);
            const int n = r.ListaRejeicao().Count();
            // Fallback for an error reply that gave nothing usable, meaning no entry or a last
            // entry with neither code nor message. A body with just statusCode 401 and error
            // "Unauthorized" gets its entry here. Testing n == 0 first keeps Objects(n - 1) from
            // being called with -1.
            if (n == 0 || (r.ListaRejeicao().Objects(n - 1).Codigo.isEmpty() && r.ListaRejeicao().Objects(n - 1).Mensagem.isEmpty()))
                rejeitar(r, TextoJson(o.value(QStringLiteral("statusCode"))), o.value(QStringLiteral("error")).toString());
        }
        if (r.ListaRejeicao().Count() > 0)
            return true;
        // If "message" is absent or not an object this is an empty object, and the fields below
        // come out empty without an exception.
        const QJsonObject m = o.value(QStringLiteral("message")).toObject();
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        if (op == TOperacao::tpInclui) {
            id.CodBarras = TextoJson(m.value(QStringLiteral("codigoBarraNumerico")));
            t.CodBarras = id.CodBarras;
            id.LinhaDig = m.value(QStringLiteral("linhaDigitavel")).toString();
            t.LinhaDig = id.LinhaDig;
            // Only the last ten characters are kept, so "00031285570000000123" becomes
            // "0000000123". A shorter text is kept whole.
            id.NossoNum = TextoJson(m.value(QStringLiteral("numeroTituloCliente"))).right(10);
            t.NossoNumero = id.NossoNum;
            id.IDBoleto = TextoJson(m.value(QStringLiteral("idboleto")));
            id.URL = m.value(QStringLiteral("url_boleto")).toString();
            id.URLPDF = m.value(QStringLiteral("url_pdf")).toString();
            t.TxId = m.value(QStringLiteral("pixHash")).toString();
            t.EMV = m.value(QStringLiteral("pixQrCode")).toString();
            t.SeuNumero = TextoJson(m.value(QStringLiteral("idexterno")));
        } else if (op == TOperacao::tpConsulta || op == TOperacao::tpConsultaDetalhe) {
            // The keys differ from those of the inclusion reply: codigoLinhaDigitavel for
            // linhaDigitavel, pix_hash for pixHash, idExterno for idexterno. JSON keys are
            // case-sensitive, so the two branches cannot share their lookups.
            id.IDBoleto = TextoJson(m.value(QStringLiteral("idboleto")));
            id.CodBarras = TextoJson(m.value(QStringLiteral("codigoBarraNumerico")));
            t.CodBarras = id.CodBarras;
            id.LinhaDig = m.value(QStringLiteral("codigoLinhaDigitavel")).toString();
            t.LinhaDig = id.LinhaDig;
            id.NossoNum = TextoJson(m.value(QStringLiteral("numeroTituloCliente"))).right(10);
            t.NossoNumero = id.NossoNum;
            t.NumeroDocumento = TextoJson(m.value(QStringLiteral("numeroTituloBeneficiario")));
            t.EstadoTituloCobranca = m.value(QStringLiteral("situacaoEstadoTituloCobranca")).toString();
            t.ValorPago = ValorJson(m.value(QStringLiteral("valorPagoSacado")));
            t.ValorMoraJuros = ValorJson(m.value(QStringLiteral("valorJuroMoraRecebido")));
            // The code is fixed as a percentage whatever the reply holds; the rate goes to
            // PercentualMulta and the amount received to ValorMulta.
            t.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
            t.DataMulta = lerData(m.value(QStringLiteral("dataMultaTitulo")));
            t.ValorMulta = ValorJson(m.value(QStringLiteral("valorMultaRecebido")));
            t.PercentualMulta = ValorJson(m.value(QStringLiteral("percentualMultaTitulo")));
            t.ValorDesconto = ValorJson(m.value(QStringLiteral("valorDescontoUtilizado")));
            t.DataBaixa = lerData(m.value(QStringLiteral("dataRecebimentoTitulo")));
            id.URL = m.value(QStringLiteral("url_boleto")).toString();
            t.TxId = m.value(QStringLiteral("pix_hash")).toString();
            t.SeuNumero = TextoJson(m.value(QStringLiteral("idExterno")));
            t.Vencimento = lerData(m.value(QStringLiteral("dataVencimentoTituloCobranca")));
            // A query reply must have a readable day/month/year due date. Without one the result
            // is false, with the fields above already filled and the document value not set.
            if (!t.Vencimento.isValid())
                return false;
            t.ValorDocumento = ValorJson(m.value(QStringLiteral("valorOriginalTituloCobranca")));
            t.ValorAtual = t.ValorDocumento;
            r.indicadorContinuidade = false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reads a reply when no title is loaded, creating the records itself. The first is made before
// anything is checked, so status, sent text and rejections have a place even when no boleto comes
// back.
bool TRetornoEnvio_PenseBank_API::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty()) {
        // Without a body only 404 and 503 get a rejection written here; with any other status the
        // record has just the status and the text sent, and the result is still true.
        if (HTTPResultCode == 404) {
            rejeitar(primeiro, QStringLiteral("404"), QStringLiteral("NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado."));
        } else if (HTTPResultCode == 503) {
            TZUDaBoletoRejeicao& j = primeiro.CriarRejeicaoLista();
            j.Codigo = QStringLiteral("503");
            j.Versao = QStringLiteral("ERRO INTERNO BB");
            j.Mensagem = QStringLiteral("SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.");
            j.Ocorrencia = QStringLiteral("ERRO INTERNO nos servidores do Banco.");
        }
        return true;
    }
    primeiro.JSON = FRetWS;
    QString texto;
    const QJsonObject o = analisar(FRetWS, texto);
    try {
        // A 404 that does have a body is not treated as an error: reading goes on to the "boletos"
        // array, and if that is missing the loop does not run and the result is true without
        // rejections.
        if (HTTPResultCode >= 400 && HTTPResultCode != 404)
            lerErros(o, HTTPResultCode, primeiro);
        if (primeiro.ListaRejeicao().Count() > 0)
            return true;
        const QJsonArray boletos = o.value(QStringLiteral("boletos")).toArray();
        for (qsizetype i = 0; i < boletos.size(); ++i) {
            TZUDaBoletoRetornoWS& r = RegistroDaLista(FZUDaBoleto, primeiro, i);
            const QJsonObject e = boletos.at(i).toObject();
            TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            id.IDBoleto = TextoJson(e.value(QStringLiteral("idboleto")));
            // The bar code and the bank number are not taken from list entries. Both are emptied
            // here, and the copies into the title data below are therefore empty as well.
            id.CodBarras.clear();
            id.NossoNum.clear();
            id.LinhaDig = e.value(QStringLiteral("codigoLinhaDigitavel")).toString();
            r.indicadorContinuidade = false;
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.Vencimento = lerData(e.value(QStringLiteral("dataVencimentoTituloCobranca")));
            // One entry without a readable due date ends the whole reading. If it is the third of
            // five, the first two stay complete, the third is partly filled and the last two are
            // not read.
            if (!t.Vencimento.isValid())
                return false;
            t.ValorDocumento = ValorJson(e.value(QStringLiteral("valorOriginalTituloCobranca")));
            t.ValorAtual = t.ValorDocumento;
            const QString estado = e.value(QStringLiteral("situacaoEstadoTituloCobranca")).toString();
            // The amount paid is read only for these two states, compared as exact text; in any
            // other state ValorPago is left untouched.
            if (estado == QLatin1String("LIQUIDADO") || estado == QLatin1String("BAIXADO POR SOLICITACAO"))
                t.ValorPago = ValorJson(e.value(QStringLiteral("valor")));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kiv::finance::boleto
