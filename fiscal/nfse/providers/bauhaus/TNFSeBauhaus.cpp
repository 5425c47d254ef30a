/*
 * Writes an RPS as a JSON document and writes and reads both the RPS and the returned NFS-e in an
 * INI form. GerarXml fills ConteudoTxt from the note, and GerarIni returns text whose sections and
 * keys the LerINI methods take back. LerIni picks the kind from TipoXML and sets tpXML before the
 * sections are read, because several of them read more keys for a returned note. The writer and
 * reader repeat the same key names, so a change to one needs the same change in the other.
 */
#include "fiscal/nfse/providers/bauhaus/TNFSeBauhaus.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/IniProprio.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "platform/text/Numbers.h"

#include <QJsonObject>

namespace kiv::fiscal::nfse {

using json::J;
using json::numero;
using json::texto;
using rps::Digitos;

namespace {

// A whole number of the layout: empty is 0; any other text that is no whole number stops the writing with
// the field named (sent as 0 it would name another RPS or town).
qint64 inteiro(const QString& s, const char* campo)
{
    // Blank text gives 0, "3550308" gives that number, and "12-3" throws with the field's name in
    // the message.
    if (s.trimmed().isEmpty())
        return 0;
    if (const std::optional<qlonglong> v = platform::longOrNone(s))
        return *v;
    throw EZUDaException(QStringLiteral("O campo %1 (\"%2\") não é um número inteiro.").arg(QLatin1String(campo), s));
}

} // namespace

bool TNFSeW_Bauhaus::GerarXml()
{
    // The result is JSON and goes to ConteudoTxt, despite the method's name. That text is emptied
    // before anything is converted, so when inteiro throws halfway, the content of an earlier call
    // is not left behind as if it were this note's.
    Configuracao();
    ListaDeAlertas().clear();
    ConteudoTxt.clear();
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TValores& v = n.Servico.Valores;

    J tomador = J::object();
    // A natural person gives "F" and a company abroad "E"; whatever else the type may be falls to
    // "J".
    tomador["TipoPessoa"] = t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPF            ? "F"
                            : t.IdentificacaoTomador.Tipo == TTipoPessoa::tpPJforaPais ? "E"
                                                                                         : "J";
    tomador["NrDocumento"] = texto(t.IdentificacaoTomador.CpfCnpj);
    tomador["RazaoSocial"] = texto(t.RazaoSocial);
    // The postal code as its digits: a mask would turn it into no number at all.
    tomador["Endereco"] = {{"Logradouro", texto(t.Endereco.Endereco)},
                           {"Numero", texto(t.Endereco.Numero)},
                           {"Complemento", texto(t.Endereco.Complemento)},
                           {"Bairro", texto(t.Endereco.Bairro)},
                           {"Municipio", inteiro(t.Endereco.CodigoMunicipio, "Tomador.Endereco.Municipio")},
                           {"Cep", inteiro(Digitos(t.Endereco.CEP), "Tomador.Endereco.Cep")}};
    tomador["Contato"] = {{"Telefone", texto(t.Contato.Telefone)}, {"Email", texto(t.Contato.Email)}};

    // Starts as an array, so a note without items sends an empty list and not a missing value.
    J servicos = J::array();
    for (const TItemServicoCollectionItem& i : n.Servico.ItemServico)
        servicos.push_back({{"Unidade", texto(i.Unidade)},
                            {"Quantidade", numero(i.Quantidade)},
                            {"Descricao", texto(i.Descricao)},
                            {"ValorUnitario", numero(i.ValorUnitario)}});

    // The note's total: its own when given, else the services less the discounts.
    const Decimal total = v.ValorTotalNotaFiscal.isZero()
                              ? v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado
                              : v.ValorTotalNotaFiscal;
    J valores = J::object();
    valores["ValorServicos"] = numero(v.ValorServicos);
    valores["ValorDeducoes"] = numero(v.ValorDeducoes);
    // OutrosDescontos is what goes out under the name ValorOutrasDeducoes.
    valores["ValorOutrasDeducoes"] = numero(v.OutrosDescontos);
    // Pairs the JSON names with pointers to the amounts, among them the local total computed
    // above. With services of 100.00, discounts of 5.00 and 10.00 and no total given,
    // ValorTotalNota goes out as 85.00. ValorLiquidoNota is sent as the note holds it and is not
    // worked out here.
    const std::pair<const char*, const Decimal*> campos[] = {
        {"ValorPis", &v.ValorPis},
        {"ValorCofins", &v.ValorCofins},
        {"ValorInss", &v.ValorInss},
        {"ValorIr", &v.ValorIr},
        {"ValorCsll", &v.ValorCsll},
        {"OutrasRetencoes", &v.OutrasRetencoes},
        {"DescontoIncondicionado", &v.DescontoIncondicionado},
        {"DescontoCondicionado", &v.DescontoCondicionado},
        {"BaseCalculo", &v.BaseCalculo},
        {"Aliquota", &v.Aliquota},
        {"ValorIss", &v.ValorIss},
        {"ValorLiquidoNota", &v.ValorLiquidoNfse},
        {"ValorTotalTributos", &v.ValorTotalTributos},
        {"ValorCredito", &n.ValorCredito},
        {"ValorTotalNota", &total}};
    for (const auto& [chave, valor] : campos)
        valores[chave] = numero(*valor);

    J d = J::object();
    // The town, the operation's nature and the activity code go out as numbers, so text in them
    // stops the writing through inteiro.
    d["MunicipioPrestacao"] = inteiro(n.Servico.CodigoMunicipio, "MunicipioPrestacao");
    d["NaturezaOperacao"] = inteiro(NaturezaOperacaoToStr(n.NaturezaOperacao), "NaturezaOperacao");
    // Only stRetencao counts as withheld; the other situations are sent as "N".
    d["IssRetido"] = v.IssRetido == TnfseSituacaoTributaria::stRetencao ? "S" : "N";
    d["Observacoes"] = texto(n.OutrasInformacoes);
    d["Atividade"] = {{"Codigo", inteiro(n.Servico.CodigoTributacaoMunicipio, "Atividade.Codigo")},
                      {"CodigoCnae", texto(n.Servico.CodigoCnae)},
                      {"CodigoLc116", texto(n.Servico.ItemListaServico)}};
    // Punctuation is dropped from the registration, so "12.345-6" is sent as "123456", still as
    // text.
    d["Prestador"] = {{"InscricaoMunicipal", texto(Digitos(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal))}};
    d["Tomador"] = tomador;
    // Number and series must both be whole numbers: a series "A" throws, an empty one is sent as
    // 0. The date comes from DataEmissao and is sent as empty text when it is invalid or not later
    // than 30/12/1899, the day zero of Delphi dates, which stands for no date.
    d["Rps"] = {{"Numero", inteiro(n.IdentificacaoRps.Numero, "Rps.Numero")},
                {"Serie", inteiro(n.IdentificacaoRps.Serie, "Rps.Serie")},
                {"Tipo", 1},
                {"DataEmissao", texto(n.DataEmissao.isValid() && n.DataEmissao.date() > QDate(1899, 12, 30)
                                          ? n.DataEmissao.toString(QStringLiteral("yyyy-MM-dd"))
                                          : QString())}};
    d["Servicos"] = servicos;
    d["Valores"] = valores;
    const J o = {{"DadosNota", d}};
    // The note sits under a single DadosNota key, and the text ends with a line break.
    ConteudoTxt = QString::fromStdString(o.dump()) + QStringLiteral("\r\n");
    return true;
}

// ---- the INI form ----------------------------------------------------------------------------------

QString TNFSeW_Bauhaus::GerarIni()
{
    const TNFSe& n = FNFSe;
    // The note's own tpXML decides the form; a value other than txmlNFSe gives the RPS form.
    const bool nota = n.tpXML == TtpXML::txmlNFSe;
    const TValores& v = n.Servico.Valores;
    platform::IniFile ini;
    // Keys go into the section opened last, so the keys of a section must all be written before
    // the next abrir.
    ini::SecaoEscrita w(ini, FpAOwner.ConfigGeral().QuebradeLinha);
    w.abrir("IdentificacaoNFSe");
    w.t("TipoXML", nota ? QStringLiteral("NFSE") : QStringLiteral("RPS"));
    if (nota) {
        w.t("Numero", n.Numero);
        w.t("CodigoVerificacao", n.CodigoVerificacao);
        w.t("Link", n.Link);
        w.t("SeriePrestacao", n.SeriePrestacao);
        w.d("ValorCredito", n.ValorCredito);
        w.t("StatusNFSe", StatusNFSeToStr(n.SituacaoNfse));
        // Opens a new section, and for that reason comes after the last key of IdentificacaoNFSe.
        // Without a reason the section is left out, and the reader then leaves the note's reason
        // alone.
        if (!n.MotivoCancelamento.isEmpty()) {
            w.abrir("NFSeCancelamento");
            w.t("MotivoCancelamento", n.MotivoCancelamento);
        }
        // A returned note carries the provider's full data; an RPS only its municipal
        // registration, in a section of another name. LerIniNfse and LerIniRps read the matching
        // one.
        ini::EscreverDadosPrestador(w, n.Prestador, true);
    } else {
        w.abrir("Prestador");
        w.t("InscricaoMunicipal", n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
    }
    const TDadosTomador& t = n.Tomador;
    w.abrir("Tomador");
    w.t("Tipo", FpAOwner.TipoPessoaToStr(t.IdentificacaoTomador.Tipo));
    w.t("CNPJCPF", t.IdentificacaoTomador.CpfCnpj);
    w.t("InscricaoMunicipal", t.IdentificacaoTomador.InscricaoMunicipal);
    w.t("RazaoSocial", t.RazaoSocial);
    w.t("NomeFantasia", t.NomeFantasia);
    w.t("CodigoMunicipio", t.Endereco.CodigoMunicipio);
    w.t("Bairro", t.Endereco.Bairro);
    w.t("Logradouro", t.Endereco.Endereco);
    w.t("Numero", t.Endereco.Numero);
    w.t("Complemento", t.Endereco.Complemento);
    w.t("CEP", t.Endereco.CEP);
    w.i("CodigoPais", t.Endereco.CodigoPais);
    w.t("Telefone", t.Contato.Telefone);
    w.t("Email", t.Contato.Email);
    w.abrir("IdentificacaoRps");
    w.t("Numero", n.IdentificacaoRps.Numero);
    w.t("Serie", n.IdentificacaoRps.Serie);
    // An RPS date that is not valid is replaced by the note's issue date, so the key has a date
    // whenever either is valid.
    w.data("DataEmissaoRps", n.DataEmissaoRps.isValid() ? n.DataEmissaoRps : n.DataEmissao);
    w.t("NaturezaOperacao", NaturezaOperacaoToStr(n.NaturezaOperacao));
    if (nota) {
        w.t("SeriePrestacao", n.SeriePrestacao);
        // The counterpart of comQuebras in the reader, for text that may hold line breaks.
        w.q("OutrasInformacoes", n.OutrasInformacoes);
        w.data("DataEmissao", n.DataEmissao);
        w.data("Competencia", n.Competencia);
    }
    const TDadosServico& s = n.Servico;
    w.abrir("Servico");
    w.t("CodigoMunicipio", s.CodigoMunicipio);
    w.t("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
    w.t("CodigoCnae", s.CodigoCnae);
    w.t("ItemListaServico", s.ItemListaServico);
    w.t("xItemListaServico", s.xItemListaServico);
    // Only the RPS form has item sections, and only LerIniRps reads them.
    if (!nota)
        for (int k = 0; k < s.ItemServico.Count(); ++k) {
            const TItemServicoCollectionItem& it = s.ItemServico[k];
            // Sections are numbered from 1 without gaps, since the reader stops at the first one
            // missing.
            w.abrir(ini::SecaoItem(k + 1));
            w.q("Descricao", it.Descricao);
            w.t("Unidade", it.Unidade);
            w.d("Quantidade", it.Quantidade);
            w.d("ValorUnitario", it.ValorUnitario);
        }
    w.abrir("Valores");
    // The same eleven keys as in LerINIValores. The net value, the federal retentions and the
    // note's total are not written, because the reader works them out again from these.
    const std::pair<const char*, const Decimal*> valores[] = {
        {"Aliquota", &v.Aliquota},           {"ValorServicos", &v.ValorServicos},
        {"ValorDeducoes", &v.ValorDeducoes}, {"DescontoCondicionado", &v.DescontoCondicionado},
        {"DescontoIncondicionado", &v.DescontoIncondicionado}, {"BaseCalculo", &v.BaseCalculo},
        {"ValorCofins", &v.ValorCofins},     {"ValorCsll", &v.ValorCsll},
        {"ValorInss", &v.ValorInss},         {"ValorIr", &v.ValorIr},
        {"ValorPis", &v.ValorPis}};
    for (const auto& [chave, valor] : valores)
        w.d(chave, *valor);
    w.t("ISSRetido", FpAOwner.SituacaoTributariaToStr(v.IssRetido));
    if (nota) {
        // Read back only for a returned note, under the same condition.
        w.d("OutrasRetencoes", v.OutrasRetencoes);
        w.d("ValorIss", v.ValorIss);
        w.d("ValorTotalTributos", v.ValorTotalTributos);
    }
    return ini.toText();
}

void TNFSeR_Bauhaus::LerRps(const QJsonObject& d)
{
    // The inherited reader fills the note first; the step after it relies on the RPS date set
    // there.
    TNFSeR_eISS::LerRps(d);
    // Only a date the RPS gives: an absent one leaves the note's as it was read.
    if (d.contains(QLatin1String("Rps")) && FNFSe.DataEmissaoRps.isValid())
        FNFSe.DataEmissao = FNFSe.DataEmissaoRps;
}

bool TNFSeR_Bauhaus::LerIni()
{
    const platform::IniFile ini = CarregarIni();
    // Kept for the whole reading: the items and OutrasInformacoes use it to restore their line
    // breaks.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    FpTipoXML = ini.readString(u"IdentificacaoNFSe", u"TipoXML");
    // The comparison is exact, so "nfse", another word or a missing key all lead to the RPS form.
    if (FpTipoXML == u"NFSE")
        LerIniNfse(ini);
    else
        LerIniRps(ini);
    // Passes the kind on to the note, so that a later GerarIni, which decides by it, writes the
    // same form again.
    FNFSe.tpXML = tpXML;
    return true;
}

void TNFSeR_Bauhaus::LerIniNfse(const platform::IniFile& Ini)
{
    // Must come before the sections: the identification, the RPS data and the amounts ask Nfse()
    // whether to read the returned note's keys. Items are not read, as GerarIni writes none for a
    // returned note.
    tpXML = TtpXML::txmlNFSe;
    LerINIIdentificacaoNFSe(Ini);
    LerININFSeCancelamento(Ini);
    LerINIDadosPrestador(Ini);
    LerINITomador(Ini);
    LerINIIdentificacaoRps(Ini);
    LerINIServico(Ini);
    LerINIValores(Ini);
}

void TNFSeR_Bauhaus::LerIniRps(const platform::IniFile& Ini)
{
    // Set first for the same reason as in LerIniNfse, so that keys belonging to a returned note
    // are passed over even if the file has them.
    tpXML = TtpXML::txmlRPS;
    LerINIIdentificacaoNFSe(Ini);
    LerINIPrestador(Ini);
    LerINITomador(Ini);
    LerINIIdentificacaoRps(Ini);
    LerINIServico(Ini);
    LerINIItensServico(Ini);
    LerINIValores(Ini);
}

void TNFSeR_Bauhaus::LerINIIdentificacaoNFSe(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("IdentificacaoNFSe")};
    // For an RPS nothing is taken from here: the only key GerarIni writes in this section for one
    // is TipoXML, already read by LerIni.
    if (!r.existe() || !Nfse())
        return;
    TNFSe& n = FNFSe;
    n.Numero = r.t("Numero");
    n.CodigoVerificacao = r.t("CodigoVerificacao");
    n.Link = r.t("Link");
    n.SeriePrestacao = r.t("SeriePrestacao");
    n.ValorCredito = r.d("ValorCredito");
    // An empty or unknown status leaves the note's situation as it was, instead of taking the
    // converter's answer for a value it did not recognise.
    bool ok = false;
    if (const QString st = r.t("StatusNFSe"); !st.isEmpty())
        if (const TStatusNFSe s = StrToStatusNFSe(ok, st); ok)
            n.SituacaoNfse = s;
}

void TNFSeR_Bauhaus::LerINIPrestador(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Prestador")};
    if (r.existe())
        FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = r.t("InscricaoMunicipal");
}

void TNFSeR_Bauhaus::LerINITomador(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Tomador")};
    // Without the section the taker already in the note is kept as it is; with it, the fields
    // below are all assigned.
    if (!r.existe())
        return;
    TDadosTomador& t = FNFSe.Tomador;
    bool ok = false;
    // A missing type is read as code "1".
    t.IdentificacaoTomador.Tipo = FpAOwner.StrToTipoPessoa(ok, r.t("Tipo", QStringLiteral("1")));
    t.IdentificacaoTomador.CpfCnpj = r.t("CNPJCPF");
    t.IdentificacaoTomador.InscricaoMunicipal = r.t("InscricaoMunicipal");
    t.RazaoSocial = r.t("RazaoSocial");
    t.NomeFantasia = r.t("NomeFantasia");
    t.Endereco.CodigoMunicipio = r.t("CodigoMunicipio");
    t.Endereco.Bairro = r.t("Bairro");
    t.Endereco.Endereco = r.t("Logradouro");
    t.Endereco.Numero = r.t("Numero");
    t.Endereco.Complemento = r.t("Complemento");
    t.Endereco.CEP = r.t("CEP");
    t.Endereco.CodigoPais = r.i("CodigoPais");
    t.Contato.Telefone = r.t("Telefone");
    t.Contato.Email = r.t("Email");
}

void TNFSeR_Bauhaus::LerINIIdentificacaoRps(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("IdentificacaoRps")};
    if (!r.existe())
        return;
    TNFSe& n = FNFSe;
    // A missing number or series becomes "0", which GerarXml can still write as a whole number.
    n.IdentificacaoRps.Numero = r.t("Numero", QStringLiteral("0"));
    n.IdentificacaoRps.Serie = r.t("Serie", QStringLiteral("0"));
    // DataEmissaoRps is preferred and DataEmissao is the substitute; the one found sets both dates
    // of the note. With neither, both keep what they had.
    const QString emissao = r.t("DataEmissaoRps").isEmpty() ? r.t("DataEmissao") : r.t("DataEmissaoRps");
    if (!emissao.isEmpty())
        n.DataEmissao = n.DataEmissaoRps = ini::DataTolerante(emissao);
    bool ok = false;
    n.NaturezaOperacao = StrToNaturezaOperacao(ok, r.t("NaturezaOperacao", QStringLiteral("0")));
    if (!Nfse())
        return;
    n.SeriePrestacao = r.t("SeriePrestacao");
    n.OutrasInformacoes = r.comQuebras("OutrasInformacoes", FpQuebradeLinha);
    // Comes after the step above on purpose: for a returned note the issue date has its own key.
    // With DataEmissaoRps on the 1st and DataEmissao on the 5th, both dates are first set to the
    // 1st, then the note's moves to the 5th.
    r.data("DataEmissao", n.DataEmissao);
    r.data("Competencia", n.Competencia);
}

void TNFSeR_Bauhaus::LerINIServico(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Servico")};
    if (!r.existe())
        return;
    TDadosServico& s = FNFSe.Servico;
    s.CodigoMunicipio = r.t("CodigoMunicipio");
    s.CodigoTributacaoMunicipio = r.t("CodigoTributacaoMunicipio");
    s.CodigoCnae = r.t("CodigoCnae");
    s.ItemListaServico = r.t("ItemListaServico");
    s.xItemListaServico = r.t("xItemListaServico");
}

void TNFSeR_Bauhaus::LerINIValores(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("Valores")};
    if (!r.existe())
        return;
    TValores& v = FNFSe.Servico.Valores;
    // Pointers to the note's own fields, so the loop writes straight into it. The keys must stay
    // the same as in GerarIni.
    const std::pair<const char*, Decimal*> valores[] = {
        {"Aliquota", &v.Aliquota},           {"ValorServicos", &v.ValorServicos},
        {"ValorDeducoes", &v.ValorDeducoes}, {"DescontoCondicionado", &v.DescontoCondicionado},
        {"DescontoIncondicionado", &v.DescontoIncondicionado}, {"BaseCalculo", &v.BaseCalculo},
        {"ValorCofins", &v.ValorCofins},     {"ValorCsll", &v.ValorCsll},
        {"ValorInss", &v.ValorInss},         {"ValorIr", &v.ValorIr},
        {"ValorPis", &v.ValorPis}};
    for (const auto& [chave, valor] : valores)
        *valor = r.d(chave);
    // No retention by default: without the key, or with a code the provider does not know, the note keeps
    // what it had (the converter would answer its first value, a retention).
    bool ok = false;
    if (r.tem("ISSRetido"))
        if (const TnfseSituacaoTributaria st = FpAOwner.StrToSituacaoTributaria(ok, r.t("ISSRetido")); ok)
            v.IssRetido = st;
    if (Nfse()) {
        v.OutrasRetencoes = r.d("OutrasRetencoes");
        v.ValorIss = r.d("ValorIss");
        v.ValorTotalTributos = r.d("ValorTotalTributos");
    }
    // Derived from the amounts just read, so it has to come after them. With services of 1000.00,
    // PIS 6.50, COFINS 30.00, IR 15.00, CSLL 10.00 and no INSS, the federal retentions are 61.50.
    // With an unconditional discount of 50.00 as well, and no deductions or withheld ISS, the net
    // value is 888.50 and the note's total 950.00.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos
                         - (v.RetencoesFederais + v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado
                            + v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Bauhaus::LerINIItensServico(const platform::IniFile& Ini)
{
    // Reads the numbered sections until one has no Descricao or has "FIM" in it, with 999 as the
    // limit. A gap ends the list: with sections 1, 2 and 4 only the first two are read.
    for (int k = 1; k <= 999; ++k) {
        const ini::SecaoLida r{Ini, ini::SecaoItem(k)};
        if (!r.tem("Descricao") || r.t("Descricao") == u"FIM")
            break;
        // The item is created only after the check above, so the section that ends the list leaves
        // no empty item behind.
        TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
        i.Unidade = r.t("Unidade");
        i.Descricao = r.comQuebras("Descricao", FpQuebradeLinha);
        i.Quantidade = r.d("Quantidade");
        i.ValorUnitario = r.d("ValorUnitario");
    }
}

void TNFSeR_Bauhaus::LerINIDadosPrestador(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("DadosPrestador")};
    if (!r.existe())
        return;
    // The last argument matches the one GerarIni gives to EscreverDadosPrestador; the two should
    // change together.
    ini::LerDadosPrestador(r, FNFSe.Prestador, true);
}

void TNFSeR_Bauhaus::LerININFSeCancelamento(const platform::IniFile& Ini)
{
    const ini::SecaoLida r{Ini, QStringLiteral("NFSeCancelamento")};
    // The section exists only when a reason was written, so a note without it keeps its present
    // reason.
    if (r.existe())
        FNFSe.MotivoCancelamento = r.t("MotivoCancelamento");
}

} // namespace kiv::fiscal::nfse
