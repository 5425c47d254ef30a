// The INI form of the ABRASF layouts: the section writers of both writers and the section readers of
// both readers. Numbers go with a point whatever the machine's locale; dates in the form's short form.
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASF.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

#include "fiscal/base/EZUDaException.h"
#include "platform/text/Numbers.h"

#include <type_traits>

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// Every line break (CR LF, CR or LF) as the layout's marker; a blank text stays as it is.
QString quebrasComoMarca(const QString& s, const QString& marca)
{
    // Text made up of blanks and line breaks alone comes back untouched, so its breaks are not
    // turned into markers.
    if (s.trimmed().isEmpty())
        return s;
    QString r = s;
    // The pair has to go first. With ";" as the marker, "a\r\nb" becomes "a;b"; were the single
    // characters replaced first, the same text would give "a;;b". The marker itself must hold
    // neither CR nor LF, since the two later replacements would rewrite it. An empty marker joins
    // the lines with nothing between them.
    r.replace(QLatin1String("\r\n"), marca);
    r.replace(QLatin1Char('\r'), marca);
    r.replace(QLatin1Char('\n'), marca);
    return r;
}

QString num(const Decimal& d) { return TextoDecimalGeral(d); }

// Keys the writers and readers of a section share, with the record's field each one holds.
template <class R, class V>
struct Campo {
    // Turned into a QString with fromLatin1 on each use, so a key has to stay within Latin-1.
    const char* chave;
    // A pointer to member, applied as r.*campo to whichever record is at hand. Its type V picks
    // the `campos` overload, and with it the conversion between the field and its text.
    V R::*campo;
};

// The street part of an address, as the provider's and the customer's sections write it.
constexpr Campo<TEndereco, QString> kEndereco[] = {
    {"Logradouro", &TEndereco::Endereco}, {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento}, {"Bairro", &TEndereco::Bairro},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio}, {"xMunicipio", &TEndereco::xMunicipio},
    {"UF", &TEndereco::UF}};
// The values both versions open their section with.
constexpr Campo<TValores, Decimal> kValores[] = {
    {"ValorServicos", &TValores::ValorServicos}, {"ValorDeducoes", &TValores::ValorDeducoes},
    {"ValorPis", &TValores::ValorPis}, {"ValorCofins", &TValores::ValorCofins},
    {"ValorInss", &TValores::ValorInss}, {"ValorIr", &TValores::ValorIr},
    {"ValorCsll", &TValores::ValorCsll}};
// Two small sections, written when their first field has a value.
constexpr Campo<TDadosConstrucaoCivil, QString> kConstrucao[] = {{"CodigoObra", &TDadosConstrucaoCivil::CodigoObra},
                                                                  {"Art", &TDadosConstrucaoCivil::Art}};
// Unlike kConstrucao, this section hangs on its second key: Escrita::OrgaoGerador tests the UF,
// not the CodigoMunicipio.
constexpr Campo<TIdentificacaoOrgaoGerador, QString> kOrgao[] = {
    {"CodigoMunicipio", &TIdentificacaoOrgaoGerador::CodigoMunicipio}, {"UF", &TIdentificacaoOrgaoGerador::Uf}};
// The note a cancellation names, and a customer's document and registrations.
constexpr Campo<TIdentificacaoNfse, QString> kNfseCancelada[] = {
    {"NumeroNFSe", &TIdentificacaoNfse::Numero}, {"CNPJ", &TIdentificacaoNfse::Cnpj},
    {"InscricaoMunicipal", &TIdentificacaoNfse::InscricaoMunicipal},
    {"CodigoMunicipio", &TIdentificacaoNfse::CodigoMunicipio}};
// Escrita::Tomador and lerTomadorComum both run this table, so a key changed here changes on both
// sides at once.
constexpr Campo<TIdentificacao, QString> kIdentificacaoTomador[] = {
    {"CNPJCPF", &TIdentificacao::CpfCnpj}, {"InscricaoMunicipal", &TIdentificacao::InscricaoMunicipal},
    {"InscricaoEstadual", &TIdentificacao::InscricaoEstadual}};
// The tax of the values, written and read by both versions, and the totals only written.
constexpr Campo<TValores, Decimal> kValoresIss[] = {{"OutrasRetencoes", &TValores::OutrasRetencoes},
                                                    {"BaseCalculo", &TValores::BaseCalculo},
                                                    {"Aliquota", &TValores::Aliquota},
                                                    {"ValorIss", &TValores::ValorIss}};
// No reader runs this table, yet some of its keys are read elsewhere: ValorIssRetido and
// ValorLiquidoNfse by name in version 1's LerINIValores, and ValorTotalTributos through kAliquotas
// in version 2. A key renamed here has to be renamed there too.
constexpr Campo<TValores, Decimal> kValoresTotais[] = {
    {"ValorIssRetido", &TValores::ValorIssRetido}, {"ValorLiquidoNfse", &TValores::ValorLiquidoNfse},
    {"ValorTotalNotaFiscal", &TValores::ValorTotalNotaFiscal}, {"ValorTotalTributos", &TValores::ValorTotalTributos},
    {"RetencoesFederais", &TValores::RetencoesFederais}};
// The service's codes both versions read alike.
constexpr Campo<TDadosServico, QString> kServico[] = {
    {"ItemListaServico", &TDadosServico::ItemListaServico}, {"xItemListaServico", &TDadosServico::xItemListaServico},
    {"CodigoCnae", &TDadosServico::CodigoCnae}, {"CodigoTributacaoMunicipio", &TDadosServico::CodigoTributacaoMunicipio},
    {"CodigoMunicipio", &TDadosServico::CodigoMunicipio}, {"CodigoNBS", &TDadosServico::CodigoNBS}};
// What only version 2 reads: the service's national codes, place and process, the tax burden, the document's kind and payment, the rates and the withholdings.
constexpr Campo<TDadosServico, QString> kServicoV2[] = {
    {"CodigoServicoNacional", &TDadosServico::CodigoServicoNacional},
    {"CodigoTributacaoNacional", &TDadosServico::CodigoTributacaoNacional},
    {"xMunicipioIncidencia", &TDadosServico::xMunicipioIncidencia}, {"NumeroProcesso", &TDadosServico::NumeroProcesso},
    {"InfAdicional", &TDadosServico::InfAdicional},
    {"MunicipioPrestacaoServico", &TDadosServico::MunicipioPrestacaoServico}};
// These fields sit on the note itself, but their keys are looked up in the IdentificacaoRps
// section.
constexpr Campo<TNFSe, Decimal> kCargaTributaria[] = {
    {"PercentualCargaTributaria", &TNFSe::PercentualCargaTributaria},
    {"ValorCargaTributaria", &TNFSe::ValorCargaTributaria},
    {"PercentualCargaTributariaMunicipal", &TNFSe::PercentualCargaTributariaMunicipal},
    {"ValorCargaTributariaMunicipal", &TNFSe::ValorCargaTributariaMunicipal},
    {"PercentualCargaTributariaEstadual", &TNFSe::PercentualCargaTributariaEstadual},
    {"ValorCargaTributariaEstadual", &TNFSe::ValorCargaTributariaEstadual}};
// Whole numbers, read through Leitura::i, so a missing key sets its field to 0.
constexpr Campo<TNFSe, int> kDocumento[] = {{"TipoNota", &TNFSe::TipoNota},
                                            {"EspecieDocumento", &TNFSe::EspecieDocumento},
                                            {"SerieTalonario", &TNFSe::SerieTalonario},
                                            {"FormaPagamento", &TNFSe::FormaPagamento},
                                            {"NumeroParcelas", &TNFSe::NumeroParcelas}};
// Not just rates: amounts and a quantity travel in the same table because they share the Decimal
// type and the Valores section.
constexpr Campo<TValores, Decimal> kAliquotas[] = {
    {"IrrfIndenizacao", &TValores::IrrfIndenizacao}, {"AliquotaPis", &TValores::AliquotaPis},
    {"AliquotaCofins", &TValores::AliquotaCofins}, {"AliquotaInss", &TValores::AliquotaInss},
    {"AliquotaIr", &TValores::AliquotaIr}, {"AliquotaCsll", &TValores::AliquotaCsll},
    {"AliquotaCpp", &TValores::AliquotaCpp}, {"ValorCpp", &TValores::ValorCpp},
    {"ValorTotalTributos", &TValores::ValorTotalTributos}, {"ValorTaxaTurismo", &TValores::ValorTaxaTurismo},
    {"QtdeDiaria", &TValores::QtdeDiaria}};
// The text for yes and no belongs to the provider, which is why the overload that reads this table
// takes the provider as an extra argument.
constexpr Campo<TValores, TnfseSimNao> kRetidos[] = {
    {"RetidoPis", &TValores::RetidoPis}, {"RetidoCofins", &TValores::RetidoCofins},
    {"RetidoInss", &TValores::RetidoInss}, {"RetidoIr", &TValores::RetidoIr},
    {"RetidoCsll", &TValores::RetidoCsll}, {"RetidoCpp", &TValores::RetidoCpp}};
// The numbers of a service item.
constexpr Campo<TItemServicoCollectionItem, Decimal> kItem[] = {
    {"Quantidade", &TItemServicoCollectionItem::Quantidade},
    {"ValorUnitario", &TItemServicoCollectionItem::ValorUnitario},
    {"ValorIss", &TItemServicoCollectionItem::ValorISS}, {"Aliquota", &TItemServicoCollectionItem::Aliquota},
    {"BaseCalculo", &TItemServicoCollectionItem::BaseCalculo},
    {"ValorTotal", &TItemServicoCollectionItem::ValorTotal}};

// Writes one section of the note for the writer W. An object lives for a single step: the macros
// below build a temporary, call one method and drop it. It owns nothing, holding references to the
// writer, the INI, the note and the provider. The section in progress is kept in the writer's
// FpSecao and not here, so it outlives the step and is there for the writer's own item hooks.
template <class W>
struct Escrita {
    // Decided at compile time from the class named in the macro, not from the object's real type.
    // An object of a class derived from TNFSeW_ABRASFv2 that runs the inherited method still takes
    // the version 2 branches; any other W takes those of version 1.
    static constexpr bool v2 = std::is_same_v<W, TNFSeW_ABRASFv2>;
    W& w;
    IniFile& ini;
    const TNFSe& n;
    IZUDaNFSeXProvider& p;

    Escrita(W& writer, IniFile& i) : w(writer), ini(i), n(writer.NFSe()), p(writer.Provider()) {}
    // Selects the section and writes nothing itself. A step has to call it before its first key,
    // or the key lands in whatever section the previous step left in FpSecao.
    void secao(const char* s) { w.FpSecao = QString::fromLatin1(s); }
    void t(const char* chave, const QString& valor) { ini.writeString(w.FpSecao, QString::fromLatin1(chave), valor); }
    void f(const char* chave, const Decimal& valor) { t(chave, num(valor)); }
    void i(const char* chave, int valor) { ini.writeInteger(w.FpSecao, QString::fromLatin1(chave), valor); }
    // The readers use FpQuebradeLinha for the same purpose. The two must hold the same marker for
    // a text's line breaks to be found again on reading.
    [[nodiscard]] QString marca() const { return p.ConfigGeral().QuebradeLinha; }
    // Writes the fields in table order, so the order of a table's rows is the order of the keys in
    // the section. N is deduced from the array, which lets a table grow without touching its
    // callers. Empty fields are written as well.
    template <class R, std::size_t N>
    void campos(const R& r, const Campo<R, QString> (&tabela)[N])
    {
        for (const auto& c : tabela)
            t(c.chave, r.*c.campo);
    }
    template <class R, std::size_t N>
    void campos(const R& r, const Campo<R, Decimal> (&tabela)[N])
    {
        for (const auto& c : tabela)
            f(c.chave, r.*c.campo);
    }
    // Selects the section and fills it from one table, for sections that are nothing but text
    // fields. Whether to write the section at all is the caller's decision.
    template <class R, std::size_t N>
    void secao(const char* nome, const R& r, const Campo<R, QString> (&tabela)[N])
    {
        secao(nome);
        campos(r, tabela);
    }

    void IdentificacaoNFSe()
    {
        secao("IdentificacaoNFSe");
        // Whatever is not an RPS is marked NFSE. lerIdentificacaoNFSe compares without regard to
        // case, so this spelling matches its "NFSe"; with RPS it stops at this key and ignores the
        // rest of the section.
        t("TipoXML", n.tpXML != TtpXML::txmlRPS ? QStringLiteral("NFSE") : QStringLiteral("RPS"));
        t("Numero", n.Numero);
        t("StatusNFSe", StatusNFSeToStr(n.SituacaoNfse));
        // This key and the three after it are left out when empty. On reading, a missing ID keeps
        // the value the note already had, while the other three become empty.
        if (!n.CodigoVerificacao.isEmpty())
            t("CodigoVerificacao", n.CodigoVerificacao);
        if (!n.infNFSe.ID.isEmpty())
            t("ID", n.infNFSe.ID);
        if (!n.NfseSubstituida.isEmpty())
            t("NfseSubstituida", n.NfseSubstituida);
        if (!n.NfseSubstituidora.isEmpty())
            t("NfseSubstituidora", n.NfseSubstituidora);
        f("ValorCredito", n.ValorCredito);
        t("Link", n.Link);
    }
    void IdentificacaoRps()
    {
        secao("IdentificacaoRps");
        t("Status", p.StatusRPSToStr(n.StatusRps));
        // every kind of line break: a lone CR or LF would end the value and start a line of its own
        t("OutrasInformacoes", quebrasComoMarca(n.OutrasInformacoes, marca()));
        t("TipoRecolhimento", n.TipoRecolhimento);
        t("Numero", n.IdentificacaoRps.Numero);
        t("Serie", n.IdentificacaoRps.Serie);
        t("Tipo", p.TipoRPSToStr(n.IdentificacaoRps.Tipo));
        // A note without a valid issue date gets the writer's current time, so this key has a date
        // either way. DataEmissaoRps has no such stand-by and is left out when invalid.
        t("DataEmissao", ini::TextoDataHora(n.DataEmissao.isValid() ? n.DataEmissao : w.Agora()));
        if (n.DataEmissaoRps.isValid())
            t("DataEmissaoRps", ini::TextoDataHora(n.DataEmissaoRps));
        // Falls back on the current time as well, but goes through TextoData where the issue date
        // goes through TextoDataHora.
        t("Competencia", ini::TextoData(n.Competencia.isValid() ? n.Competencia : w.Agora()));
        t("NaturezaOperacao", NaturezaOperacaoToStr(n.NaturezaOperacao));
        t("InformacoesComplementares", n.InformacoesComplementares);
    }
    void RpsSubstituido()
    {
        // The number decides: without it the series and type are dropped too, and FpSecao keeps
        // the section of the step before.
        if (n.RpsSubstituido.Numero.isEmpty())
            return;
        secao("RpsSubstituido");
        t("Numero", n.RpsSubstituido.Numero);
        t("Serie", n.RpsSubstituido.Serie);
        t("Tipo", p.TipoRPSToStr(n.RpsSubstituido.Tipo));
    }
    void NFSeCancelamento()
    {
        // Either a valid date or a reason that is not blank is enough to write the section. A
        // reason made of spaces counts as none.
        if (!n.NfseCancelamento.DataHora.isValid() && n.MotivoCancelamento.trimmed().isEmpty())
            return;
        secao("NFSeCancelamento");
        campos(n.NfseCancelamento.Pedido.IdentificacaoNfse, kNfseCancelada);
        t("CodCancel", n.NfseCancelamento.Pedido.CodigoCancelamento);
        t("DataHora", ini::TextoDataHora(n.NfseCancelamento.DataHora));
    }
    void Prestador()
    {
        secao("Prestador");
        // The regime and the two yes/no answers are fields of the note, not of its Prestador
        // record, though they share this section. lerPrestadorComum puts them back on the note in
        // the same way.
        t("Regime", p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
        t("OptanteSN", p.SimNaoToStr(n.OptanteSimplesNacional));
        t("IncentivadorCultural", p.SimNaoToStr(n.IncentivadorCultural));
        const TDadosPrestador& pr = n.Prestador;
        t("CNPJ", pr.IdentificacaoPrestador.CpfCnpj);
        t("InscricaoMunicipal", pr.IdentificacaoPrestador.InscricaoMunicipal);
        t("RazaoSocial", pr.RazaoSocial);
        t("NomeFantasia", pr.NomeFantasia);
        // LerINIPrestador does not read the address and contact back. It takes the document, the
        // registration and the regime data, and in version 2 the RazaoSocial.
        campos(pr.Endereco, kEndereco);
        // CodigoPais and CEP stay outside kEndereco: the first is an integer and the table holds
        // text, and the two come in opposite order here and in Tomador.
        i("CodigoPais", pr.Endereco.CodigoPais);
        t("CEP", pr.Endereco.CEP);
        t("Telefone", pr.Contato.Telefone);
        t("Email", pr.Contato.Email);
    }
    void Tomador()
    {
        secao("Tomador");
        const TDadosTomador& to = n.Tomador;
        campos(to.IdentificacaoTomador, kIdentificacaoTomador);
        t("RazaoSocial", to.RazaoSocial);
        campos(to.Endereco, kEndereco);
        t("CEP", to.Endereco.CEP);
        i("CodigoPais", to.Endereco.CodigoPais);
        t("Telefone", to.Contato.Telefone);
        t("Email", to.Contato.Email);
        // Keys of version 2 alone. When one is missing, version 2's LerINITomador supplies a
        // default text for it: "1" for AtualizaTomador and "2" for the other two.
        if constexpr (v2) {
            t("AtualizaTomador", p.SimNaoToStr(to.AtualizaTomador));
            t("TomadorExterior", p.SimNaoToStr(to.TomadorExterior));
            t("TomadorSubstitutoTributario", p.SimNaoToStr(to.TomadorSubstitutoTributario));
        }
    }
    void Intermediario()
    {
        // The document decides: an intermediary with just a name or a registration is not written.
        if (n.Intermediario.Identificacao.CpfCnpj.isEmpty())
            return;
        secao("Intermediario");
        t("CNPJCPF", n.Intermediario.Identificacao.CpfCnpj);
        t("InscricaoMunicipal", n.Intermediario.Identificacao.InscricaoMunicipal);
        t("RazaoSocial", n.Intermediario.RazaoSocial);
    }
    void ConstrucaoCivil()
    {
        if (!n.ConstrucaoCivil.CodigoObra.isEmpty())
            secao("ConstrucaoCivil", n.ConstrucaoCivil, kConstrucao);
    }
    void Servico()
    {
        secao("Servico");
        const TDadosServico& s = n.Servico;
        t("ItemListaServico", s.ItemListaServico);
        t("xItemListaServico", s.xItemListaServico);
        // The same field, CodigoServicoNacional, goes out under its own name in version 2 and as
        // cTribNac in version 1, and its place among the keys differs too. Each version's
        // LerINIServico looks for its own name, so the two must be changed together.
        if constexpr (v2) {
            t("CodigoCnae", s.CodigoCnae);
            t("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
            t("CodigoServicoNacional", s.CodigoServicoNacional);
        } else {
            t("cTribNac", s.CodigoServicoNacional);
            t("CodigoCnae", s.CodigoCnae);
            t("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
        }
        // The text may run over several lines, while an INI value ends at the line break, so the
        // breaks become markers first.
        t("Discriminacao", quebrasComoMarca(s.Discriminacao, marca()));
        t("CodigoMunicipio", s.CodigoMunicipio);
        i("MunicipioIncidencia", s.MunicipioIncidencia);
        t("xMunicipioIncidencia", s.xMunicipioIncidencia);
        t("MunicipioPrestacaoServico", s.MunicipioPrestacaoServico);
        f("ValorTotalRecebido", s.ValorTotalRecebido);
        t("CodigoNBS", s.CodigoNBS);
        // ResponsavelRetencao and CodigoPais are read back by version 2 alone, to match.
        if constexpr (v2) {
            t("ResponsavelRetencao", p.ResponsavelRetencaoToStr(s.ResponsavelRetencao));
            i("CodigoPais", s.CodigoPais);
        }
    }
    void ListaServico()
    {
        for (int k = 0; k < n.Servico.ItemServico.Count(); ++k) {
            const TItemServicoCollectionItem& it = n.Servico.ItemServico[k];
            // Numbered from 1 and padded to three digits: k = 0 gives Itens001 and k = 11 gives
            // Itens012. The width is a minimum, so k = 999 gives Itens1000. lerItens builds the
            // same names, and a change to one has to be made in both. The name is assigned
            // straight to FpSecao because secao() takes a fixed literal.
            w.FpSecao = QStringLiteral("Itens%1").arg(k + 1, 3, 10, QLatin1Char('0'));
            t("Descricao", quebrasComoMarca(it.Descricao, marca()));
            t("ItemListaServico", it.ItemListaServico);
            t("xItemListaServico", it.xItemListaServico);
            campos(it, kItem);
            // The writer's two hooks run once the item's own keys are written, the detail hook
            // before the closing one. The first starts with FpSecao still naming this item's
            // section. Both get k counted from 0, one less than the number in the section name.
            w.GerarINIDetalheItem(ini, it, k);
            w.GerarINIFimItem(ini, k);
        }
    }
    void Valores()
    {
        secao("Valores");
        const TValores& v = n.Servico.Valores;
        campos(v, kValores);
        // A code the provider translates, not an amount. The amount withheld is ValorIssRetido,
        // which comes with the totals below.
        t("ISSRetido", p.SituacaoTributariaToStr(v.IssRetido));
        campos(v, kValoresIss);
        campos(v, kValoresTotais);
    }
    void OrgaoGerador()
    {
        // The UF decides, though CodigoMunicipio is written ahead of it: an issuing body with a
        // municipality code but a blank UF leaves no section.
        if (!n.OrgaoGerador.Uf.trimmed().isEmpty())
            secao("OrgaoGerador", n.OrgaoGerador, kOrgao);
    }
};

} // namespace

// Defines one writer method that runs one step of Escrita. Since each call builds a new Escrita,
// nothing passes from step to step except what the writer and the INI hold.
#define KIV_SECAO_INI(Classe, Operacao, Passo)                                                                 \
    void Classe::Operacao(IniFile& Ini) { Escrita<Classe>(*this, Ini).Passo(); }
// The methods both writers share. A new section needs its step in Escrita, a row here and the
// method's declaration in both classes. The order of the rows has no effect on the order of the
// sections in the INI.
#define KIV_SECOES_INI(Classe)                                                                                 \
    KIV_SECAO_INI(Classe, GerarINIIdentificacaoNFSe, IdentificacaoNFSe)                                        \
    KIV_SECAO_INI(Classe, GerarINIIdentificacaoRps, IdentificacaoRps)                                          \
    KIV_SECAO_INI(Classe, GerarINIRpsSubstituido, RpsSubstituido)                                              \
    KIV_SECAO_INI(Classe, GerarININFSeCancelamento, NFSeCancelamento)                                          \
    KIV_SECAO_INI(Classe, GerarINIDadosPrestador, Prestador)                                                   \
    KIV_SECAO_INI(Classe, GerarINIDadosTomador, Tomador)                                                       \
    KIV_SECAO_INI(Classe, GerarINIDadosIntermediario, Intermediario)                                           \
    KIV_SECAO_INI(Classe, GerarINIConstrucaoCivil, ConstrucaoCivil)                                            \
    KIV_SECAO_INI(Classe, GerarINIDadosServico, Servico)                                                       \
    KIV_SECAO_INI(Classe, GerarINIListaServico, ListaServico)                                                  \
    KIV_SECAO_INI(Classe, GerarINIValores, Valores)                                                            \
    KIV_SECAO_INI(Classe, GerarINIOrgaoGerador, OrgaoGerador)
KIV_SECOES_INI(TNFSeW_ABRASFv2)
KIV_SECOES_INI(TNFSeW_ABRASFv1)
#undef KIV_SECOES_INI
#undef KIV_SECAO_INI

// ---- the readers ----

namespace {

// Reads keys from one fixed section, whose name it holds itself, where the writing side keeps it
// in the writer's FpSecao. It refers to the INI without owning it, so it must not outlive the call
// that was given the INI. It does not check that the section exists; that is left to whoever
// builds it.
struct Leitura {
    const IniFile& ini;
    QString secao;
    // With no default given, a missing key reads as empty text.
    QString s(const char* chave, const QString& padrao = {}) const
    {
        return ini.readString(secao, QString::fromLatin1(chave), padrao);
    }
    Decimal d(const char* chave) const { return ini::LerDecimal(ini, secao, QString::fromLatin1(chave)); }
    int i(const char* chave) const { return ini.readInteger(secao, QString::fromLatin1(chave), 0); }
    QDateTime dt(const char* chave) const { return ini::LerDataDireta(ini, secao, QString::fromLatin1(chave)); }
    // Every field of the table is assigned, found or not: a missing key overwrites the old value
    // with empty text. To keep a value, read its key outside the tables with the current value as
    // default, as lerIdentificacaoNFSe does for the ID.
    template <class R, std::size_t N>
    void campos(R& r, const Campo<R, QString> (&tabela)[N]) const
    {
        for (const auto& c : tabela)
            r.*c.campo = s(c.chave);
    }
    template <class R, std::size_t N>
    void campos(R& r, const Campo<R, Decimal> (&tabela)[N]) const
    {
        for (const auto& c : tabela)
            r.*c.campo = d(c.chave);
    }
    template <class R, std::size_t N>
    void campos(R& r, const Campo<R, int> (&tabela)[N]) const
    {
        for (const auto& c : tabela)
            r.*c.campo = i(c.chave);
    }
    // Each text goes through the provider's StrToSimNao, and a missing key reaches it as empty
    // text.
    template <class R, std::size_t N>
    void campos(R& r, const Campo<R, TnfseSimNao> (&tabela)[N], IZUDaNFSeXProvider& p) const
    {
        bool ok = false;
        for (const auto& c : tabela)
            r.*c.campo = p.StrToSimNao(ok, s(c.chave));
    }
};

// `ler` with the section when the text has it.
template <class F>
void naSecao(const IniFile& ini, const char* nome, F ler)
{
    // A missing section leaves the record as it was, since `ler` is not called. A section that is
    // there but lacks keys does reset the fields of those keys.
    const Leitura l{ini, QString::fromLatin1(nome)};
    if (ini.sectionExists(l.secao))
        ler(l);
}
// The way back from quebrasComoMarca. Every marker becomes CR LF, so a text written with lone LF
// breaks returns with CR LF.
QString comCrLf(QString s, const QString& marca)
{
    // Replacing an empty text would match between all characters and put a line break around each
    // of them.
    if (!marca.isEmpty())
        s.replace(marca, QStringLiteral("\r\n"));
    return s;
}

// The sections both versions read alike.
void lerIdentificacaoNFSe(const IniFile& ini, TNFSe& n)
{
    const Leitura l{ini, QStringLiteral("IdentificacaoNFSe")};
    if (!ini.sectionExists(l.secao))
        return;
    // A missing or unknown TipoXML counts as an RPS. The function then returns, and the number,
    // status, code and the rest keep the values they had.
    if (l.s("TipoXML").compare(QLatin1String("NFSe"), Qt::CaseInsensitive) != 0) {
        n.tpXML = TtpXML::txmlRPS;
        return;
    }
    n.tpXML = TtpXML::txmlNFSe;
    bool ok = false;
    n.Numero = l.s("Numero");
    n.SituacaoNfse = StrToStatusNFSe(ok, l.s("StatusNFSe"));
    // A status that cannot be converted, empty text included, is taken as normal.
    if (!ok)
        n.SituacaoNfse = TStatusNFSe::snNormal;
    n.CodigoVerificacao = l.s("CodigoVerificacao");
    // The current value is the default, so a text without the key does not erase the ID. The Link
    // below is treated alike.
    n.infNFSe.ID = l.s("ID", n.infNFSe.ID);
    n.NfseSubstituida = l.s("NfseSubstituida");
    n.NfseSubstituidora = l.s("NfseSubstituidora");
    n.ValorCredito = l.d("ValorCredito");
    n.Link = l.s("Link", n.Link);
}

void lerRpsSubstituido(const IniFile& ini, TNFSe& n, IZUDaNFSeXProvider& p)
{
    const Leitura l{ini, QStringLiteral("RpsSubstituido")};
    if (!ini.sectionExists(l.secao))
        return;
    bool ok = false;
    n.RpsSubstituido.Numero = l.s("Numero");
    n.RpsSubstituido.Serie = l.s("Serie");
    n.RpsSubstituido.Tipo = p.StrToTipoRPS(ok, l.s("Tipo"));
}

void lerCancelamento(const IniFile& ini, TNFSe& n)
{
    const Leitura l{ini, QStringLiteral("NFSeCancelamento")};
    if (!ini.sectionExists(l.secao))
        return;
    // The same table the writer uses, so the note to cancel is read from exactly the keys that
    // were written.
    l.campos(n.NfseCancelamento.Pedido.IdentificacaoNfse, kNfseCancelada);
    n.NfseCancelamento.Pedido.CodigoCancelamento = l.s("CodCancel");
    n.NfseCancelamento.DataHora = l.dt("DataHora");
}

// A section read into its record when the text has it.
template <class R, std::size_t N>
void lerSecao(const IniFile& ini, const char* nome, R& r, const Campo<R, QString> (&tabela)[N])
{
    naSecao(ini, nome, [&](const Leitura& l) { l.campos(r, tabela); });
}

// The numbered item sections until the first missing number; `fim` runs the two hooks of the item.
template <class Ganchos>
void lerItens(const IniFile& ini, TNFSe& n, const QString& marca, Ganchos fim)
{
    // The loop has no upper limit and ends at the first gap: with Itens001, Itens002 and Itens004
    // present, two items are read and the last is ignored.
    for (int k = 0;; ++k) {
        const Leitura l{ini, QStringLiteral("Itens%1").arg(k + 1, 3, 10, QLatin1Char('0'))};
        if (!ini.sectionExists(l.secao))
            return;
        TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
        // The record keeps the marker, not real line breaks: "a;b" stays "a;b" when ";" is the
        // marker. The Discriminacao of the service is treated the same way, while
        // OutrasInformacoes goes through comCrLf and gets CR LF.
        it.Descricao = quebrasComoMarca(l.s("Descricao"), marca);
        it.ItemListaServico = l.s("ItemListaServico");
        it.xItemListaServico = l.s("xItemListaServico");
        l.campos(it, kItem);
        // Called last, so the hooks receive an item whose own fields are already filled. k counts
        // from 0.
        fim(it, k);
    }
}

// What the sections hold alike in both versions; each version reads its own keys besides.
void lerRpsComum(const Leitura& l, TNFSe& n, IZUDaNFSeXProvider& p)
{
    // Both callers build `l` without testing for the section, so everything here is assigned even
    // when the text has no IdentificacaoRps.
    bool ok = false;
    n.IdentificacaoRps.Numero = l.s("Numero");
    n.IdentificacaoRps.Serie = l.s("Serie");
    n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, l.s("Tipo"));
    n.DataEmissao = l.dt("DataEmissao");
    n.DataEmissaoRps = l.dt("DataEmissaoRps");
    n.StatusRps = p.StrToStatusRPS(ok, l.s("Status"));
    n.Competencia = l.dt("Competencia");
    n.NaturezaOperacao = TNFSeR_ABRASF::NaturezaDe(l.s("NaturezaOperacao"));
    n.InformacoesComplementares = l.s("InformacoesComplementares");
}

void lerPrestadorComum(const Leitura& l, TNFSe& n, IZUDaNFSeXProvider& p)
{
    bool ok = false;
    n.Prestador.IdentificacaoPrestador.CpfCnpj = l.s("CNPJ");
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = l.s("InscricaoMunicipal");
    n.RegimeEspecialTributacao = p.StrToRegimeEspecialTributacao(ok, l.s("Regime"));
    // The key OptanteSN fills OptanteSimplesNacional. The note's field named OptanteSN is another
    // one, which version 1 reads from the key opSimpNac.
    n.OptanteSimplesNacional = p.StrToSimNao(ok, l.s("OptanteSN"));
    n.IncentivadorCultural = p.StrToSimNao(ok, l.s("IncentivadorCultural"));
}

void lerTomadorComum(const Leitura& l, TDadosTomador& t)
{
    l.campos(t.IdentificacaoTomador, kIdentificacaoTomador);
    t.RazaoSocial = l.s("RazaoSocial");
    l.campos(t.Endereco, kEndereco);
    t.Endereco.CEP = l.s("CEP");
    // Read as an integer, 0 when missing, and so kept apart from the text fields of kEndereco.
    t.Endereco.CodigoPais = l.i("CodigoPais");
    t.Contato.Telefone = l.s("Telefone");
    t.Contato.Email = l.s("Email");
}

void lerIntermediarioComum(const Leitura& l, TDadosIntermediario& i)
{
    i.Identificacao.CpfCnpj = l.s("CNPJCPF");
    i.Identificacao.InscricaoMunicipal = l.s("InscricaoMunicipal");
    i.RazaoSocial = l.s("RazaoSocial");
}

void lerServicoComum(const Leitura& l, TDadosServico& s, const QString& marca)
{
    // Fills CodigoMunicipio among others, which version 2 relies on right after this call.
    l.campos(s, kServico);
    s.Discriminacao = quebrasComoMarca(l.s("Discriminacao"), marca);
}

void lerValoresComum(const Leitura& l, TValores& v, IZUDaNFSeXProvider& p)
{
    bool ok = false;
    l.campos(v, kValores);
    l.campos(v, kValoresIss);
    v.DescontoIncondicionado = l.d("DescontoIncondicionado");
    v.DescontoCondicionado = l.d("DescontoCondicionado");
    // An empty or missing key means stNenhum without asking the provider; any other text is the
    // provider's to convert.
    const QString iss = l.s("ISSRetido");
    v.IssRetido = iss.isEmpty() ? TnfseSituacaoTributaria::stNenhum : p.StrToSituacaoTributaria(ok, iss);
}

} // namespace

bool TNFSeR_ABRASFv2::LerIni()
{
    using B = TNFSeR_ABRASF;
    // The steps are pointers to members of the base reader, handed over as a list whose order is
    // version 2's own: LerINIExtra8 comes before the items and the values follow LerINIExtra14,
    // unlike version 1. LerINITributacaoFederal belongs to the derived class, so its pointer needs
    // the cast to fit the list. That is valid because the object it is called on is a
    // TNFSeR_ABRASFv2.
    return LerIniNaOrdem({&B::LerINIExtra8, &B::LerINIItens, &B::LerINIExtra9, &B::LerINIExtra10, &B::LerINIExtra11,
                          &B::LerINIExtra12, &B::LerINIExtra13, &B::LerINIExtra14, &B::LerINIValores, &B::LerINIExtra15,
                          &B::LerINIExtra16, &B::LerINIOrgaoGerador, &B::LerINIExtra17,
                          static_cast<PassoIni>(&TNFSeR_ABRASFv2::LerINITributacaoFederal)});
}

// ---- both versions ----

void TNFSeR_ABRASF::LerINIIdentificacaoNFSe(const IniFile& Ini) { lerIdentificacaoNFSe(Ini, FNFSe); }
void TNFSeR_ABRASF::LerINIRpsSubstituido(const IniFile& Ini) { lerRpsSubstituido(Ini, FNFSe, FpAOwner); }
void TNFSeR_ABRASF::LerININFSeCancelamento(const IniFile& Ini) { lerCancelamento(Ini, FNFSe); }
void TNFSeR_ABRASF::LerINIConstrucaoCivil(const IniFile& Ini)
{
    lerSecao(Ini, "ConstrucaoCivil", FNFSe.ConstrucaoCivil, kConstrucao);
}
void TNFSeR_ABRASF::LerINIOrgaoGerador(const IniFile& Ini) { lerSecao(Ini, "OrgaoGerador", FNFSe.OrgaoGerador, kOrgao); }
void TNFSeR_ABRASF::LerINIItens(const IniFile& Ini)
{
    // The lambda captures by reference, which holds because lerItens calls it before returning. It
    // runs the reader's hooks in the order the writer runs its own: detail, then end of item.
    lerItens(Ini, FNFSe, FpQuebradeLinha, [&](TItemServicoCollectionItem& it, int k) {
        LerINIDetalheItem(Ini, it, k);
        LerINIFimItem(Ini, k);
    });
}

// ---- version 2 ----

void TNFSeR_ABRASFv2::LerINIIdentificacaoRps(const IniFile& Ini)
{
    // read without the section test: a text without it resets these fields
    const Leitura l{Ini, QStringLiteral("IdentificacaoRps")};
    // The shared keys come first, then those of version 2, all from the same section; none of the
    // later reads depends on an earlier one.
    lerRpsComum(l, FNFSe, FpAOwner);
    l.campos(FNFSe, kCargaTributaria);
    FNFSe.OutrasInformacoes = comCrLf(l.s("OutrasInformacoes"), FpQuebradeLinha);
    l.campos(FNFSe, kDocumento);
    FNFSe.SiglaUF = l.s("SiglaUF");
    // The exception in this method: an empty or missing key keeps the DataPagamento the note had,
    // while the fields read from the tables are overwritten.
    const QString pagamento = l.s("DataPagamento");
    if (!pagamento.isEmpty())
        FNFSe.DataPagamento = ini::DataTolerante(pagamento);
}

void TNFSeR_ABRASFv2::LerINIPrestador(const IniFile& Ini)
{
    naSecao(Ini, "Prestador", [&](const Leitura& l) {
        lerPrestadorComum(l, FNFSe, FpAOwner);
        // Version 1 does not read this key, so there the name keeps its earlier value.
        FNFSe.Prestador.RazaoSocial = l.s("RazaoSocial");
    });
}

void TNFSeR_ABRASFv2::LerINITomador(const IniFile& Ini)
{
    naSecao(Ini, "Tomador", [&](const Leitura& l) {
        bool ok = false;
        TDadosTomador& t = FNFSe.Tomador;
        lerTomadorComum(l, t);
        t.IdentificacaoTomador.Nif = l.s("NIF");
        t.Endereco.TipoLogradouro = l.s("TipoLogradouro");
        t.Contato.DDD = l.s("DDD");
        t.Contato.TipoTelefone = l.s("TipoTelefone");
        // The defaults stand in for a missing key and pass through the provider's conversion like
        // any text read. They apply when the section is there; without a Tomador section these
        // fields are left alone.
        t.AtualizaTomador = FpAOwner.StrToSimNao(ok, l.s("AtualizaTomador", QStringLiteral("1")));
        t.TomadorExterior = FpAOwner.StrToSimNao(ok, l.s("TomadorExterior", QStringLiteral("2")));
        t.TomadorSubstitutoTributario = FpAOwner.StrToSimNao(ok, l.s("TomadorSubstitutoTributario", QStringLiteral("2")));
    });
}

void TNFSeR_ABRASFv2::LerINIIntermediario(const IniFile& Ini)
{
    naSecao(Ini, "Intermediario", [&](const Leitura& l) {
        lerIntermediarioComum(l, FNFSe.Intermediario);
        // A key the version 2 writer's Intermediario step does not produce; it is taken when the
        // text brings it.
        FNFSe.Intermediario.CodigoMunicipio = l.s("CodigoMunicipio");
    });
}

void TNFSeR_ABRASFv2::LerINIServico(const IniFile& Ini)
{
    naSecao(Ini, "Servico", [&](const Leitura& l) {
        bool ok = false;
        TDadosServico& s = FNFSe.Servico;
        lerServicoComum(l, s, FpQuebradeLinha);
        s.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, l.s("ResponsavelRetencao"));
        s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, l.s("ExigibilidadeISS", QStringLiteral("1")));
        l.campos(s, kServicoV2);
        s.CodigoPais = l.i("CodigoPais");
        s.MunicipioIncidencia = l.i("MunicipioIncidencia");
        // Derived from the CodigoMunicipio that lerServicoComum has just read, so it must stay
        // after that call. A text of "3550308" gives the number 3550308.
        s.CodigoMunicipioLocalPrestacao = platform::intOrZero(s.CodigoMunicipio);
        s.ValorTotalRecebido = l.d("ValorTotalRecebido");
        // CClassTribReg wins when present; cClassTrib is the fallback. Version 1 knows just the
        // second name.
        s.cClassTrib = l.s("CClassTribReg", l.s("cClassTrib"));
        // The key is CIndOp here, while version 1 reads the same field from a key named INDOP.
        s.INDOP = l.s("CIndOp");
    });
}

void TNFSeR_ABRASFv2::LerINIValores(const IniFile& Ini)
{
    naSecao(Ini, "Valores", [&](const Leitura& l) {
        TValores& v = FNFSe.Servico.Valores;
        // Three kinds of values from one section: those shared with version 1, the rates and extra
        // amounts, and the yes/no flags for each withholding, which need the provider.
        lerValoresComum(l, v, FpAOwner);
        l.campos(v, kAliquotas);
        l.campos(v, kRetidos, FpAOwner);
    });
}

void TNFSeR_ABRASFv2::LerINITributacaoFederal(const IniFile& Ini)
{
    // A section of its own, outside Valores, though its CST is stored within the service's values.
    // The conversion is a free function and does not depend on the provider.
    naSecao(Ini, "tribFederal", [&](const Leitura& l) {
        bool ok = false;
        FNFSe.Servico.Valores.tribFed.CST = StrToCST(ok, l.s("CST"));
    });
}

// ---- version 1 ----

bool TNFSeR_ABRASFv1::LerIni()
{
    using B = TNFSeR_ABRASF;
    // Version 1's order: the items come before any of the extra steps, and the values sit between
    // LerINIExtra12 and LerINIExtra13. LerINITributacaoFederal has no place in this list.
    return LerIniNaOrdem({&B::LerINIItens, &B::LerINIExtra8, &B::LerINIExtra9, &B::LerINIExtra10, &B::LerINIExtra11,
                          &B::LerINIExtra12, &B::LerINIValores, &B::LerINIExtra13, &B::LerINIExtra14,
                          &B::LerINIOrgaoGerador, &B::LerINIExtra15});
}

void TNFSeR_ABRASFv1::LerINIIdentificacaoRps(const IniFile& Ini)
{
    // No section test here either, so a text without IdentificacaoRps resets the fields read
    // below, as in version 2.
    const Leitura l{Ini, QStringLiteral("IdentificacaoRps")};
    lerRpsComum(l, FNFSe, FpAOwner);
    FNFSe.OutrasInformacoes = comCrLf(l.s("OutrasInformacoes"), FpQuebradeLinha);
    FNFSe.TipoRecolhimento = l.s("TipoRecolhimento");
}

void TNFSeR_ABRASFv1::LerINIPrestador(const IniFile& Ini)
{
    naSecao(Ini, "Prestador", [&](const Leitura& l) {
        bool ok = false;
        lerPrestadorComum(l, FNFSe, FpAOwner);
        const QString apuracao = l.s("RegimeApuracaoSN");
        // Converted when the key has text; otherwise the note keeps its RegimeApuracaoSN. The same
        // goes for opSimpNac below.
        if (!apuracao.isEmpty())
            FNFSe.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, apuracao);
        const QString op = l.s("opSimpNac");
        if (!op.isEmpty())
            FNFSe.OptanteSN = StrToOptanteSN(ok, op);
    });
}

void TNFSeR_ABRASFv1::LerINITomador(const IniFile& Ini)
{
    const Leitura l{Ini, QStringLiteral("Tomador")};
    if (Ini.sectionExists(l.secao))
        lerTomadorComum(l, FNFSe.Tomador);
}

void TNFSeR_ABRASFv1::LerINIIntermediario(const IniFile& Ini)
{
    const Leitura l{Ini, QStringLiteral("Intermediario")};
    if (Ini.sectionExists(l.secao))
        lerIntermediarioComum(l, FNFSe.Intermediario);
}

void TNFSeR_ABRASFv1::LerINIServico(const IniFile& Ini)
{
    naSecao(Ini, "Servico", [&](const Leitura& l) {
        TDadosServico& s = FNFSe.Servico;
        lerServicoComum(l, s, FpQuebradeLinha);
        // The name version 1's writer gives the national code; version 2 reads this field from
        // CodigoServicoNacional.
        s.CodigoServicoNacional = l.s("cTribNac");
        s.cClassTrib = l.s("cClassTrib");
        s.INDOP = l.s("INDOP");
    });
}

void TNFSeR_ABRASFv1::LerINIValores(const IniFile& Ini)
{
    naSecao(Ini, "Valores", [&](const Leitura& l) {
        TValores& v = FNFSe.Servico.Valores;
        lerValoresComum(l, v, FpAOwner);
        // A field of the values record, looked up in the Valores section. Version 2 reads a key of
        // the same name from Servico into the service record, which is a separate field.
        v.ValorTotalRecebido = l.d("ValorTotalRecebido");
        // The amount withheld, not to be confused with the key ISSRetido, which holds the code
        // that lerValoresComum turns into IssRetido.
        v.ValorIssRetido = l.d("ValorIssRetido");
        v.ValorLiquidoNfse = l.d("ValorLiquidoNfse");
    });
}

} // namespace kiv::fiscal::nfse
