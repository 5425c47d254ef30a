/*
 * Turns a note into the "nfd" document and reads back either that document or an issued note. On
 * writing, GerarXml appends the elements to the root in order and asks GerarFaturas and
 * GerarServicos for the two repeated groups. On reading, LerXml chooses the path by the root's
 * name; the RPS path mirrors the writer, while the issued note's path takes addresses apart and
 * works out the totals from the items. Both sides work on FNFSe, and the amounts written with a
 * comma come back through Valor.
 */
#include "fiscal/nfse/providers/smarapd/TNFSeSmarAPD.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

// True only when the whole trimmed text is a positive integer: " 15 " passes, while "", "0", "-3",
// "12A" and a number too large for qint64 do not. GerarXml uses it to tell a note that already has
// its number from an RPS.
bool numeroDeNota(const QString& numero)
{
    bool ok = false;
    const qint64 n = numero.trimmed().toLongLong(&ok);
    return ok && n > 0;
}

} // namespace

// Gives the text of "impostoretido". Nature 400 is tested first and yields "i" whatever the
// retention says. Otherwise only stNormal and stSubstituicao yield "false"; anything else,
// stNenhum included, yields "true", which is why the provider's PrepararEmitir refuses stNenhum
// before sending.
QString TNFSeW_SmarAPD::ImpostoRetido() const
{
    if (FNFSe.NaturezaOperacao == TnfseNaturezaOperacao::no400)
        return QStringLiteral("i");
    const TnfseSituacaoTributaria s = FNFSe.Servico.Valores.IssRetido;
    return s == TnfseSituacaoTributaria::stNormal || s == TnfseSituacaoTributaria::stSubstituicao ? QStringLiteral("false")
                                                                                                   : QStringLiteral("true");
}

// Builds the document from scratch on each call and returns true even when a limit is exceeded:
// what is wrong with the content is told through ListaDeAlertas, so a caller has to look there.
bool TNFSeW_SmarAPD::GerarXml()
{
    Configuracao();
    // Set after Configuracao, so that the comma is what stands when the amounts below are
    // formatted. The reader's Valor turns it back into a point.
    Opcoes().DecimalChar = QLatin1Char(',');
    // Alerts and document are renewed together; otherwise a second run of the same writer would
    // still show the alerts of the first.
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TValores& v = n.Servico.Valores;
    XmlNode raiz = CreateElement(QStringLiteral("nfd"), FpAOwner.ConfigMsgDados().XmlRps.xmlns, PrefixoPadrao());
    FDocument->setRoot(raiz);
    // The identifier is the RPS number's digits followed by the series: number "12" and series
    // "A1" give "12A1". It is stored in the note itself, so writing changes FNFSe.
    n.InfID.ID = Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
    // Decides two places that must agree: the content of "numeronfd" and whether the three RPS
    // elements near the end are written.
    const bool temNumero = numeroDeNota(n.Numero);
    // Appends to the root at once, so the order of the calls is the order of the elements in the
    // document. The two groups are appended between the calls to keep their place; moving a call
    // moves its element.
    const auto c = [&](const char* id, T tipo, const char* tag, int mn, int mx, int oc, const QVariant& valor) {
        Anexar(raiz, AddNode(tipo, QString::fromLatin1(id), QString::fromLatin1(tag), qint16(mn), qint16(mx), qint16(oc), valor));
    };
    c("#1", T::tcStr, "numeronfd", 1, 12, 1, temNumero ? n.Numero.trimmed() : QStringLiteral("0"));
    c("#2", T::tcStr, "codseriedocumento", 1, 12, 1, n.IdentificacaoRps.Serie);
    c("#2", T::tcStr, "codnaturezaoperacao", 1, 12, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
    c("#2", T::tcStr, "codigocidade", 1, 1, 1, QStringLiteral("3"));
    c("#2", T::tcStr, "inscricaomunicipalemissor", 1, 11, 1, n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    c("#2", T::tcDatVcto, "dataemissao", 1, 21, 1, qv(n.DataEmissao));
    c("#2", T::tcStr, "razaotomador", 1, 120, 1, t.RazaoSocial);
    // The municipality code is tested first, so "9999999" gives "O" even when the document number
    // has 11 digits. After that 11 digits give "F", and everything else, an empty number included,
    // gives "J".
    const QString tipo = t.Endereco.CodigoMunicipio == u"9999999"                    ? QStringLiteral("O")
                         : Digitos(t.IdentificacaoTomador.CpfCnpj).size() == 11 ? QStringLiteral("F")
                                                                                   : QStringLiteral("J");
    c("#2", T::tcStr, "tppessoa", 1, 1, 1, tipo);
    c("#2", T::tcStr, "nomefantasiatomador", 1, 120, 1, t.NomeFantasia);
    c("#2", T::tcStr, "enderecotomador", 1, 50, 1, t.Endereco.Endereco);
    c("#2", T::tcStr, "numeroendereco", 1, 50, 1, t.Endereco.Numero);
    c("#2", T::tcStr, "cidadetomador", 1, 50, 1, t.Endereco.xMunicipio);
    c("#2", T::tcStr, "estadotomador", 1, 50, 1, t.Endereco.UF);
    c("#2", T::tcStr, "paistomador", 1, 50, 1, t.Endereco.xPais);
    c("#2", T::tcStr, "fonetomador", 1, 50, 1, t.Contato.Telefone);
    // Only the digits go out: "12345-678" becomes "12345678", which fits the maximum of 8.
    c("#2", T::tcStr, "ceptomador", 1, 8, 1, Digitos(t.Endereco.CEP));
    c("#2", T::tcStr, "bairrotomador", 1, 50, 1, t.Endereco.Bairro);
    c("#2", T::tcStr, "emailtomador", 1, 50, 1, t.Contato.Email);
    c("#2", T::tcStr, "cpfcnpjtomador", 1, 14, 1, Digitos(t.IdentificacaoTomador.CpfCnpj));
    c("#2", T::tcStr, "inscricaoestadualtomador", 1, 14, 1, Digitos(t.IdentificacaoTomador.InscricaoEstadual));
    c("#2", T::tcStr, "inscricaomunicipaltomador", 1, 14, 0, Digitos(t.IdentificacaoTomador.InscricaoMunicipal));
    c("#2", T::tcStr, "observacao", 1, 50, 1, n.OutrasInformacoes);
    // The invoice group is left out when there are no instalments, and LerFaturas accepts its
    // absence. The service group below is appended even with no item in it.
    if (n.CondicaoPagamento.Parcelas.Count() > 0)
        raiz.appendChild(GerarFaturas());
    raiz.appendChild(GerarServicos());
    c("#2", T::tcStr, "razaotransportadora", 1, 255, 0, n.Transportadora.xNomeTrans);
    c("#2", T::tcStr, "cpfcnpjtransportadora", 1, 20, 0, Digitos(n.Transportadora.xCpfCnpjTrans));
    c("#2", T::tcStr, "enderecotransportadora", 1, 255, 0, n.Transportadora.xEndTrans);
    // Freight type and both weights are constants here; nothing in the note changes them.
    c("#2", T::tcStr, "tipofrete", 1, 1, 1, QStringLiteral("2"));
    c("#2", T::tcStr, "pesoliquido", 1, 1, 1, QStringLiteral("0"));
    c("#2", T::tcStr, "pesobruto", 1, 1, 1, QStringLiteral("0"));
    c("#2", T::tcDe2, "pis", 1, 15, 1, qv(v.ValorPis));
    c("#2", T::tcDe2, "cofins", 1, 15, 1, qv(v.ValorCofins));
    c("#2", T::tcDe2, "csll", 1, 15, 1, qv(v.ValorCsll));
    c("#2", T::tcDe2, "irrf", 1, 15, 1, qv(v.ValorIr));
    c("#2", T::tcDe2, "inss", 1, 15, 1, qv(v.ValorInss));
    c("#2", T::tcStr, "descdeducoesconstrucao", 1, 500, 0, v.JustificativaDeducao);
    c("#2", T::tcDe2, "totaldeducoesconstrucao", 1, 15, 0, qv(v.ValorDeducoes));
    // Only ttTribnoMun gives "true"; every other kind of taxation goes out as "false".
    c("#1", T::tcStr, "tributadonomunicipio", 1, 5, 1,
      n.TipoTributacaoRPS == TTipoTributacaoRPS::ttTribnoMun ? QStringLiteral("true") : QStringLiteral("false"));
    // The counterpart of the "0" in "numeronfd": a document without a note number is identified by
    // its RPS number, series and date, and one with a number omits them.
    if (!temNumero) {
        c("#2", T::tcStr, "numerort", 1, 2, 1, n.IdentificacaoRps.Numero);
        c("#2", T::tcStr, "codigoseriert", 1, 2, 1, n.IdentificacaoRps.Serie);
        c("#2", T::tcDatVcto, "dataemissaort", 1, 21, 1, qv(n.DataEmissaoRps));
    }
    // March 2024 goes out as "032024". Without a valid competence the element is omitted rather
    // than written empty.
    if (n.Competencia.isValid())
        c("#2", T::tcStr, "fatorgerador", 1, 21, 1, n.Competencia.toString(QStringLiteral("MMyyyy")));
    return true;
}

// One "fatura" for each instalment, in the order of the collection. GerarXml calls it only when
// there is at least one.
XmlNode TNFSeW_SmarAPD::GerarFaturas()
{
    XmlNode r = Grupo(QStringLiteral("tbfatura"));
    for (const TParcelasCollectionItem& p : FNFSe.CondicaoPagamento.Parcelas) {
        XmlNode f = Grupo(QStringLiteral("fatura"));
        Anexar(f, AddNode(T::tcStr, QStringLiteral("#55"), QStringLiteral("numfatura"), 1, 12, 1, p.Parcela));
        Anexar(f, AddNode(T::tcDatVcto, QStringLiteral("#56"), QStringLiteral("vencimentofatura"), 1, 12, 1, qv(p.DataVencimento)));
        Anexar(f, AddNode(T::tcDe2, QStringLiteral("#57"), QStringLiteral("valorfatura"), 1, 12, 1, qv(p.Valor)));
        r.appendChild(f);
    }
    // Checked after the loop and only reported: eleven instalments give eleven elements and one
    // alert, and none is dropped. The alert's text carries the 10 as plain text, so a change to
    // kMaximo has to be made there as well.
    if (FNFSe.CondicaoPagamento.Parcelas.Count() > kMaximo)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("fatura"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
    return r;
}

// One "servico" for each item of the note, under a group that is returned even when empty.
XmlNode TNFSeW_SmarAPD::GerarServicos()
{
    XmlNode r = Grupo(QStringLiteral("tbservico"));
    // The retention belongs to the note and not to the item, so it is worked out once and repeated
    // in each "servico".
    const QString retido = ImpostoRetido();
    for (const TItemServicoCollectionItem& i : FNFSe.Servico.ItemServico) {
        XmlNode s = Grupo(QStringLiteral("servico"));
        Anexar(s, AddNode(T::tcDe2, QStringLiteral("#55"), QStringLiteral("quantidade"), 1, 15, 1, qv(i.Quantidade)));
        Anexar(s, AddNode(T::tcStr, QStringLiteral("#56"), QStringLiteral("descricao"), 1, 255, 1, i.Descricao));
        Anexar(s, AddNode(T::tcStr, QStringLiteral("#57"), QStringLiteral("codatividade"), 1, 20, 1, i.CodServ));
        // The unit price goes with tcDe4 while quantity and rate go with tcDe2, so that a price
        // such as 0,1234 keeps its last two places.
        Anexar(s, AddNode(T::tcDe4, QStringLiteral("#57"), QStringLiteral("valorunitario"), 1, 15, 1, qv(i.ValorUnitario)));
        Anexar(s, AddNode(T::tcDe2, QStringLiteral("#57"), QStringLiteral("aliquota"), 1, 15, 1, qv(i.Aliquota)));
        Anexar(s, AddNode(T::tcStr, QStringLiteral("#57"), QStringLiteral("impostoretido"), 1, 5, 1, retido));
        r.appendChild(s);
    }
    // Same rule as for the instalments: exactly 10 items pass silently, and from the eleventh on
    // an alert is added while all of them stay in the document.
    if (FNFSe.Servico.ItemServico.Count() > kMaximo)
        AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("servico"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
    return r;
}

// ---- reader ---------------------------------------------------------------------------------------

QString TNFSeR_SmarAPD::ComQuebras(QString s) const
{
    // The test is needed because QString::replace with an empty search text matches between all
    // characters and would put a line break at each position.
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

// The layout's amounts come with a comma; a point is taken as well.
Decimal TNFSeR_SmarAPD::Valor(const XmlNode& pai, const char* nome)
{
    QString t = Texto(pai, nome);
    // Points are thousands separators only when a comma is present: "1.234,56" becomes "1234.56",
    // while "1234.56" is left as it is. Empty or unreadable text ends as zero, so a caller cannot
    // tell a missing amount from one of zero.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return Decimal::tryParse(t).value_or(Decimal());
}

// The kind by the root's name: "nfd" is the RPS; any other document an issued note.
bool TNFSeR_SmarAPD::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind is stored in the note before either path runs, so it is known even when the issued
    // note's path ends early for want of a "NOTA_FISCAL".
    tpXML = raiz.hasLocalName("nfd") ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    if (tpXML == TtpXML::txmlRPS)
        LerXmlRps(raiz);
    else
        LerXmlNfse(raiz);
    // Runs after both paths because LerItensNfse composes the text from the items; earlier it
    // would work on the text from before the reading.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The document is released last, once no node of it is read any more.
    FDocument.reset();
    return true;
}

// Reads the elements under the names GerarXml gives them. What the document does not carry, such
// as the customer's municipality code, can only be restored in part.
void TNFSeR_SmarAPD::LerXmlRps(const XmlNode& r)
{
    TNFSe& n = FNFSe;
    // Takes the first ten characters as day, month and year: "05/03/2024 10:20:00" becomes 5 March
    // 2024 at midnight. Text that is not such a date gives a null QDateTime.
    const auto dma = [&](const char* nome) {
        const QDate d = QDate::fromString(Texto(r, nome).left(10), QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    };
    n.IdentificacaoRps.Serie = Texto(r, "codseriedocumento");
    n.IdentificacaoRps.Numero = Texto(r, "numerort");
    n.DataEmissaoRps = dma("dataemissaort");
    // The month of competence as the writer gives it ("MMYYYY").
    const QString fg = Texto(r, "fatorgerador");
    // A first day is put in front to make a full date: "032024" becomes "01032024", 1 March 2024.
    // Text of another length is replaced by an empty one, which does not parse, so the competence
    // ends null.
    const QDate c = QDate::fromString(fg.size() == 6 ? QStringLiteral("01") + fg : QString(), QStringLiteral("ddMMyyyy"));
    n.Competencia = c.isValid() ? QDateTime(c, QTime(0, 0)) : QDateTime();
    // The code as written, read back through the same table.
    bool ok = false;
    n.NaturezaOperacao = StrToNaturezaOperacao(ok, Texto(r, "codnaturezaoperacao"));
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(r, "inscricaomunicipalemissor");
    n.DataEmissao = dma("dataemissao");
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(r, "razaotomador");
    t.NomeFantasia = Texto(r, "nomefantasiatomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(r, "cpfcnpjtomador");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(r, "inscricaoestadualtomador");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(r, "inscricaomunicipaltomador");
    // Reverses the writer's choice of person type as far as it can: "O" brings back "9999999", so
    // that writing again gives "O". "F" and "J" say nothing of the municipality and give "0"; on
    // writing, the document number tells the two apart again.
    t.Endereco.CodigoMunicipio = Texto(r, "tppessoa") == u"O" ? QStringLiteral("9999999") : QStringLiteral("0");
    t.Endereco.Endereco = Texto(r, "enderecotomador");
    t.Endereco.Numero = Texto(r, "numeroendereco");
    t.Endereco.xMunicipio = Texto(r, "cidadetomador");
    t.Endereco.UF = Texto(r, "estadotomador");
    t.Endereco.xPais = Texto(r, "paistomador");
    t.Endereco.CEP = Texto(r, "ceptomador");
    t.Endereco.Bairro = Texto(r, "bairrotomador");
    t.Contato.Telefone = Texto(r, "fonetomador");
    t.Contato.Email = Texto(r, "emailtomador");
    n.OutrasInformacoes = ComQuebras(Texto(r, "observacao"));
    LerFaturas(r);
    LerServicos(r);
    n.Transportadora.xNomeTrans = Texto(r, "razaotransportadora");
    n.Transportadora.xCpfCnpjTrans = Texto(r, "cpfcnpjtransportadora");
    n.Transportadora.xEndTrans = Texto(r, "enderecotransportadora");
    TValores& v = n.Servico.Valores;
    v.ValorPis = Valor(r, "pis");
    v.ValorCofins = Valor(r, "cofins");
    v.ValorCsll = Valor(r, "csll");
    v.ValorIr = Valor(r, "irrf");
    v.ValorInss = Valor(r, "inss");
    v.JustificativaDeducao = Texto(r, "descdeducoesconstrucao");
    v.ValorDeducoes = Valor(r, "totaldeducoesconstrucao");
}

void TNFSeR_SmarAPD::LerFaturas(const XmlNode& r)
{
    // Without the group the instalments already in the note are kept; with it they are replaced,
    // even by none.
    const XmlNode g = Filho(r, "tbfatura");
    if (!g)
        return;
    FNFSe.CondicaoPagamento.Parcelas.Clear();
    for (const XmlNode& f : g.childElements(QStringLiteral("fatura"))) {
        TParcelasCollectionItem& p = FNFSe.CondicaoPagamento.Parcelas.New();
        p.Parcela = Texto(f, "numfatura");
        const QDate d = QDate::fromString(Texto(f, "vencimentofatura"), QStringLiteral("dd/MM/yyyy"));
        // A due date that does not parse becomes a null QDateTime, and the instalment is still
        // kept with its number and amount.
        p.DataVencimento = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
        p.Valor = Valor(f, "valorfatura");
    }
}

void TNFSeR_SmarAPD::LerServicos(const XmlNode& r)
{
    // As with the instalments, a missing group leaves the items untouched, and a present one
    // replaces them all.
    const XmlNode g = Filho(r, "tbservico");
    if (!g)
        return;
    TNFSe& n = FNFSe;
    n.Servico.ItemServico.Clear();
    // The retention read in this loop is stored on the note, so the last "servico" decides. The
    // writer gives all items the same text, so its own documents read back consistently. An "i"
    // comes back as stNormal, and nature 400 alone restores it on writing.
    for (const XmlNode& s : g.childElements(QStringLiteral("servico"))) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Quantidade = Valor(s, "quantidade");
        i.Descricao = ComQuebras(Texto(s, "descricao"));
        i.CodServ = Texto(s, "codatividade");
        i.ValorUnitario = Valor(s, "valorunitario");
        i.Aliquota = Valor(s, "aliquota");
        // Written "true"/"false" (or "i" for the nature 400): read back the same way.
        n.Servico.Valores.IssRetido = Texto(s, "impostoretido").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                          ? TnfseSituacaoTributaria::stRetencao
                                          : TnfseSituacaoTributaria::stNormal;
        // The document has no total for the item, so it is worked out: 2 units at 150,00 give
        // 300,00.
        i.ValorTotal = i.Quantidade * i.ValorUnitario;
    }
}

// Finds the "NOTA_FISCAL" element, copies its fields, takes the issuer's data out of the printed
// heading lines and ends with the totals, which depend on what LerItensNfse has gathered.
void TNFSeR_SmarAPD::LerXmlNfse(const XmlNode& raiz)
{
    TNFSe& n = FNFSe;
    n.SituacaoNfse = TStatusNFSe::snNormal;
    XmlNode base = raiz;
    // Works down to the data from whichever level the document starts at. The full path is tbnfd,
    // nfdok, NewDataSet, NOTA_FISCAL; a root without an "nfdok" inside stays as the base.
    if (raiz.hasLocalName("tbnfd") || Filho(raiz, "nfdok"))
        base = Filho(raiz, "nfdok") ? Filho(raiz, "nfdok") : raiz;
    if (raiz.hasLocalName("nfdok"))
        base = raiz;
    // A document that starts at "NewDataSet" is already at the right level; from the other roots
    // it is looked up as a child.
    XmlNode ds = base.hasLocalName("NewDataSet") ? base : Filho(base, "NewDataSet");
    const XmlNode a = Filho(ds, "NOTA_FISCAL");
    // Without the note's element only the kind and the normal status have been set; LerXml still
    // returns true, so the caller has to check the fields it needs.
    if (!a)
        return;
    n.Numero = Texto(a, "NumeroNota");
    n.CodigoVerificacao = Texto(a, "ChaveValidacao");
    // The issued note uses ISO dates, unlike the RPS with its day first: "2024-03-05T10:20:00" is
    // cut to "2024-03-05".
    const QDate d = QDate::fromString(Texto(a, "DataEmissao").left(10), Qt::ISODate);
    n.DataEmissaoRps = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    // A single date is read from the note and serves for RPS issue, note issue, receipt and
    // competence alike.
    n.Competencia = n.DataEmissao = n.dhRecebimento = n.DataEmissaoRps;
    bool ok = false;
    // The nature is replaced only when the note states one; otherwise the value already held
    // stays.
    if (const QString nat = Texto(a, "NaturezaOperacao"); !nat.isEmpty())
        n.NaturezaOperacao = StrToNaturezaOperacao(ok, nat);
    n.OutrasInformacoes = ComQuebras(Texto(a, "Observacao"));
    n.MotivoCancelamento.clear();
    n.Intermediario.Identificacao.CpfCnpj.clear();
    // The status was set to normal at the top, so only this exact text changes it. The
    // cancellation takes the note's issue date, already filled in above.
    if (Texto(a, "SituacaoNf") == u"Cancelada") {
        n.SituacaoNfse = TStatusNFSe::snCancelado;
        n.NfseCancelamento.DataHora = n.DataEmissao;
    }
    n.IdentificacaoRps.Numero = Texto(a, "NumeroRps");
    n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    n.InfID.ID = Digitos(n.Numero);
    TDadosPrestador& p = n.Prestador;
    p.RazaoSocial = Texto(a, "TimbreContribuinteLinha1");
    // The heading's second line holds street, number and district: "Rua A, 100 - Centro" gives
    // "Rua A", "100" and "Centro". The number lies between the first comma and the first dash, and
    // is left empty unless the dash comes after the comma.
    const QString l2 = Texto(a, "TimbreContribuinteLinha2");
    p.Endereco.Endereco = l2.section(QLatin1Char(','), 0, 0).trimmed();
    const qsizetype virgula = l2.indexOf(QLatin1Char(','));
    const qsizetype traco = l2.indexOf(QLatin1Char('-'));
    p.Endereco.Numero = virgula >= 0 && traco > virgula ? l2.mid(virgula + 1, traco - virgula - 1).trimmed() : QString();
    p.Endereco.Bairro = traco >= 0 ? l2.mid(traco + 1).trimmed() : QString();
    p.Endereco.Complemento.clear();
    QString l3 = Texto(a, "TimbreContribuinteLinha3");
    // Drops everything up to the first dash, then splits the rest: "X - Recife - PE" gives
    // "Recife" and "PE". With no dash indexOf returns -1, so mid starts at 0 and the whole line
    // becomes the city, with an empty state.
    l3 = l3.mid(l3.indexOf(QLatin1Char('-')) + 1).trimmed();
    p.Endereco.xMunicipio = l3.section(QLatin1Char('-'), 0, 0).trimmed();
    p.Endereco.UF = l3.indexOf(QLatin1Char('-')) >= 0 ? l3.mid(l3.indexOf(QLatin1Char('-')) + 1).trimmed() : QString();
    p.Contato.Email.clear();
    p.Contato.Telefone = Texto(a, "TelefoneTomador");
    const QString l4 = Texto(a, "TimbreContribuinteLinha4");
    const qsizetype cpf = l4.indexOf(QLatin1String("CPF/CNPJ:"));
    if (cpf >= 0) {
        // The registration starts at position 21 and stops one character before the label: with
        // the label at 30 it takes 8 characters, 21 to 28. The lower bound of 0 matters because a
        // length of -1 would make mid take the rest of the line.
        p.IdentificacaoPrestador.InscricaoMunicipal = l4.mid(21, std::max<qsizetype>(0, cpf - 1 - 21)).trimmed();
        // The label has 9 characters; the tenth skipped is the separator after it.
        p.IdentificacaoPrestador.CpfCnpj = l4.mid(cpf + 10).trimmed();
    }
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = Texto(a, "ClienteNomeRazaoSocial");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(a, "ClienteInscricaoMunicipal");
    t.IdentificacaoTomador.CpfCnpj = Texto(a, "ClienteCNPJCPF");
    t.Endereco.TipoLogradouro.clear();
    t.Endereco.Endereco = Texto(a, "ClienteEndereco");
    t.Endereco.Numero = Texto(a, "ClienteNumeroLogradouro");
    t.Endereco.Complemento.clear();
    t.Endereco.TipoBairro.clear();
    t.Endereco.Bairro = Texto(a, "ClienteBairro");
    // The note gives the customer's city by name only, so the code gets the same "0" as in
    // LerXmlRps.
    t.Endereco.CodigoMunicipio = QStringLiteral("0");
    t.Endereco.xMunicipio = Texto(a, "ClienteCidade");
    t.Endereco.UF = Texto(a, "ClienteUF");
    t.Endereco.CEP = Texto(a, "ClienteCEP");
    t.Contato.Email = Texto(a, "ClienteEmail");
    t.Contato.Telefone = Texto(a, "ClienteFone");
    n.Servico.CodigoCnae = Texto(a, "CodigoAtividade");
    n.Servico.CodigoMunicipio.clear();
    TValores& v = n.Servico.Valores;
    // Rate and retention of the note as a whole; LerItensNfse sets them again from the items, so
    // these values last only when there is no "ITENS".
    v.Aliquota = Valor(a, "Aliquota");
    if (Texto(a, "ImpostoRetido") == u"true") {
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = Valor(a, "ISSQNCliente");
    } else {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    }
    v.ValorPis = Valor(a, "Pis");
    v.ValorCofins = Valor(a, "Cofins");
    v.ValorInss = Valor(a, "Inss");
    v.ValorIr = Valor(a, "Irrf");
    v.ValorCsll = Valor(a, "Csll");
    // The rates are cleared because only the amounts of these taxes are read; values from an
    // earlier reading would not match them.
    v.AliquotaPis = v.AliquotaCofins = v.AliquotaInss = v.AliquotaIr = v.AliquotaCsll = Decimal();
    n.Servico.Discriminacao.clear();
    n.Servico.CodigoTributacaoMunicipio = Texto(a, "CodigoAtividade");
    // Has to run before the formulas below: it fills ValorServicos, the rate and the ISS withheld
    // that they use.
    LerItensNfse(a);
    // The rate is a percentage: services of 1000,00 at 5 give 50,00.
    v.ValorIss = v.ValorServicos * v.Aliquota / Decimal(100);
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    // Services of 1000,00 with 50,00 of ISS withheld and 61,50 of federal taxes leave 888,50.
    // Deductions and discounts are not read from the issued note; they enter with the values FNFSe
    // already holds.
    v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido
                                            + v.RetencoesFederais);
    v.BaseCalculo = v.ValorLiquidoNfse;
    // Takes off the discounts alone, not the taxes withheld, so the note in the example above
    // keeps its 1000,00.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    LerCampoLink();
}

void TNFSeR_SmarAPD::LerItensNfse(const XmlNode& a)
{
    TNFSe& n = FNFSe;
    TValores& v = n.Servico.Valores;
    n.Servico.ItemServico.Clear();
    n.Servico.Discriminacao.clear();
    // The loop adds to this value, so it has to start from zero; otherwise reading into the same
    // note again would double it.
    v.ValorServicos = Decimal();
    QStringList descricoes;
    // The items are repeated "ITENS" elements directly under the note, with no group around them
    // as the RPS has.
    for (const XmlNode& e : a.childElements(QStringLiteral("ITENS"))) {
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Quantidade = Valor(e, "Quantidade");
        i.ItemListaServico = Texto(e, "CodigoAtividade");
        i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
        i.Descricao = ComQuebras(Texto(e, "Servico"));
        descricoes << i.Descricao;
        i.ValorUnitario = Valor(e, "ValorUnitario");
        i.ValorTotal = Valor(e, "ValorTotal");
        i.Aliquota = Valor(e, "Aliquota");
        i.Tributavel = TnfseSimNao::snSim;
        if (Texto(e, "ImpostoRetido") == u"true") {
            v.IssRetido = TnfseSituacaoTributaria::stRetencao;
            // The amount comes from the note and not from the item, and is assigned rather than
            // added, so two withheld items do not count it twice.
            v.ValorIssRetido = Valor(a, "ISSQNCliente");
        } else {
            v.IssRetido = TnfseSituacaoTributaria::stNormal;
        }
        v.Aliquota = i.Aliquota;
        v.ValorServicos += i.ValorTotal;
    }
    // One line of text for each item, in the order read; LerXml passes the result to
    // TratarDiscriminacao afterwards.
    n.Servico.Discriminacao = descricoes.join(QStringLiteral("\r\n"));
}

} // namespace kiv::fiscal::nfse
