/*
 * Speaks EloTech's dialect of ABRASF 2.03: the provider sets the base's switches and code tables,
 * builds request texts into Response.ArquivoEnvio and reads the cancellation reply. Requests are
 * joined as strings, or taken from the base class and altered, with the caller's block from
 * IdentificacaoRequerente put ahead of a group or swapped for it. The writer and reader subclasses
 * handle the note's XML and mirror each other's element names for the itemised services and their
 * deductions. The SOAP client sends the finished message with no operation wrapper. Configuracao
 * comes before the rest, since code conversions depend on the tables it installs.
 */
#include "fiscal/nfse/providers/elotech/TZUDaNFSeProviderEloTech.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The EloTech schema namespace when the municipality's table gives none.
constexpr const char* kNamespaceEloTech = "http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd";

// Rows hold just the operation and the Marcacao form. What lies between stays empty because the
// client's overrides of Corpo, Acao and Namespaces supply body, action and declarations for
// whatever row is in use.
#define KIV_ELOTECH(op) {O::op, "", "", {}, soap::Forma::Marcacao}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_ELOTECH(Recepcionar),           KIV_ELOTECH(RecepcionarSincrono),          KIV_ELOTECH(ConsultarLote),
    KIV_ELOTECH(ConsultarNFSePorRps),   KIV_ELOTECH(ConsultarNFSePorFaixa),        KIV_ELOTECH(ConsultarNFSeServicoPrestado),
    KIV_ELOTECH(ConsultarNFSeServicoTomado), KIV_ELOTECH(Cancelar),            KIV_ELOTECH(SubstituirNFSe),
};
#undef KIV_ELOTECH

// Both the SOAP envelope's declaration and the provider's SetXmlNameSpace take their value from
// here, so a municipality's own namespace changes the two together and envelope and message cannot
// disagree.
QString namespaceEloTech(IZUDaNFSeXProvider& p)
{
    return DoAmbiente(p, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespaceEloTech));
}

// One table serves writing and reading, so a code changed here changes in both directions. No
// special regime is paired with empty text.
const detail::Linha<TnfseRegimeEspecialTributacao> kRegimes[] = {
    {TnfseRegimeEspecialTributacao::retNenhum, ""},
    {TnfseRegimeEspecialTributacao::retMicroempresaMunicipal, "1"},
    {TnfseRegimeEspecialTributacao::retEstimativa, "2"},
    {TnfseRegimeEspecialTributacao::retSociedadeProfissionais, "3"},
    {TnfseRegimeEspecialTributacao::retCooperativa, "4"},
    {TnfseRegimeEspecialTributacao::retMicroempresarioIndividual, "5"},
    {TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP, "6"},
    {TnfseRegimeEspecialTributacao::retSimplesNacional, "7"},
};
// tdNenhum has no row: GerarItemServico leaves the DadosDeducao group out for it and does not ask
// for its code.
const detail::Linha<TTipoDeducao> kDeducoes[] = {
    {TTipoDeducao::tdMateriais, "M"}, {TTipoDeducao::tdSubEmpreitada, "S"}, {TTipoDeducao::tdEquipamento, "E"}};

} // namespace

// Hands kOperacoes to the table-driven SOAP 1.1 client and overrides three of its hooks. Each
// ignores the row it is given, so the nine operations share one way of building the envelope.
class TZUDaNFSeXWebserviceEloTech203 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceEloTech203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The message itself becomes the body; no element named after the operation is put around AMSG
    // here.
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override { return soap::Montar(Trecho(AMSG)); }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // Looked up when asked for, not stored, so it follows the provider's current settings.
        return {DeclaracaoNamespace(QStringLiteral("nfse"), namespaceEloTech(*Componente().Provider()))};
    }
};

// Keeps the base's RPS and replaces the values group, the item list and the recipient; the
// declaration and the service are the base's with an IBS/CBS group added at the end.
class TNFSeW_Elotech203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_Elotech203;
    using T = TZUDaTipoCampo;

    void Configuracao() override
    {
        // The base's defaults come first; called later, it could overwrite the settings below.
        TNFSeW_ABRASFv2::Configuracao();
        // The rate rows in GerarValores point at this field, so the format is changed here and not
        // row by row.
        FormatoAliq = T::tcDe4;
        FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
        NrOcorrCodigoMunic_2 = 1;
        // ItemListaServico and CodigoCnae get -1 for the service as a whole; GerarItemServico
        // writes them for each item instead.
        NrOcorrOptanteSimplesNacional = NrOcorrItemListaServico = NrOcorrCodigoCNAE = NrOcorrCodTribMun_1 = -1;
        NrOcorrCodigoMunic_1 = NrOcorrCodigoPaisServico = NrOcorrRespRetencao = -1;
        NrOcorrCodigoPaisTomador = NrOcorrCidadeNome = NrOcorrInscEstTomador_2 = 0;
        NrOcorrValorCpp = NrOcorrAliquotaCpp = NrOcorrRetidoCpp = 0;
        NrOcorrValorDeducoes = NrOcorrDescIncond = NrOcorrDescCond = NrOcorrOutrasRet = 1;
        NrOcorrAliquotaPis = NrOcorrRetidoPis = NrOcorrAliquotaCofins = NrOcorrRetidoCofins = 1;
        NrOcorrAliquotaInss = NrOcorrRetidoInss = NrOcorrAliquotaIr = NrOcorrRetidoIr = 1;
        NrOcorrAliquotaCsll = NrOcorrRetidoCsll = 1;
        GerarIDDeclaracao = false;
        // XML names are case-sensitive, so these spellings have to match the schema letter for
        // letter.
        TagIBSCBS = QStringLiteral("InfIbsCbs");
        TagCST = QStringLiteral("Cst");
        TagCSTReg = QStringLiteral("CstReg");
        GerargReeRepRes = false;
    }

    // Does not call the base: the whole Valores group comes from the table below. A new element
    // needs its row at the matching position, because an XSD sequence fixes the order of elements.
    XmlNode GerarValores() override
    {
        XmlNode r = CreateElement(QStringLiteral("Valores"));
// One use yields three rows, adjacent string literals being joined: with "Pis" the names are
// AliquotaPis, RetidoPis and ValorPis. The last row ends without a comma because the table puts
// one after the macro call.
#define KIV_TRIBUTO(nome, aliq, retido, valor)                                                                   \
    {"Aliquota" nome, T::tcDe4, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.aliq), &TNFSeWClass::FormatoAliq}, \
    {"Retido" nome, T::tcStr, 1, 1, nullptr, 0, "#1", "", KIV_VALOR(w.Provider().SimNaoToStr(n.Servico.Valores.retido))},  \
    {"Valor" nome, T::tcDe2, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.valor)}
        // The rows hold expressions applied to the note in hand, so one static table serves all
        // notes. ValorServicos alone carries 1 in the occurrence column, the others 0. The six tax
        // rates are taken as stored, while the ISS Aliquota first passes through
        // NormatizarAliquota with DivAliq100. A CST still at its default yields empty text instead
        // of a code.
        static constexpr rps::Linha<W> tabela[] = {
            {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#1", "", KIV_VALOR(n.Servico.Valores.ValorServicos)},
            {"ValorDeducoes", T::tcDe2, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.ValorDeducoes)},
            KIV_TRIBUTO("Pis", AliquotaPis, RetidoPis, ValorPis),
            KIV_TRIBUTO("Cofins", AliquotaCofins, RetidoCofins, ValorCofins),
            KIV_TRIBUTO("Inss", AliquotaInss, RetidoInss, ValorInss),
            KIV_TRIBUTO("Ir", AliquotaIr, RetidoIr, ValorIr),
            KIV_TRIBUTO("Csll", AliquotaCsll, RetidoCsll, ValorCsll),
            KIV_TRIBUTO("Cpp", AliquotaCpp, RetidoCpp, ValorCpp),
            {"OutrasRetencoes", T::tcDe2, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.OutrasRetencoes)},
            {"ValTotTributos", T::tcDe2, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.ValorTotalTributos)},
            {"ValorIss", T::tcDe2, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.ValorIss)},
            {"Aliquota", T::tcDe4, 1, 5, nullptr, 0, "#1", "",
             KIV_VALOR(NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &TNFSeWClass::FormatoAliq},
            {"DescontoIncondicionado", T::tcDe2, 1, 15, nullptr, 0, "#1", "",
             KIV_VALOR(n.Servico.Valores.DescontoIncondicionado)},
            {"DescontoCondicionado", T::tcDe2, 1, 15, nullptr, 0, "#1", "", KIV_VALOR(n.Servico.Valores.DescontoCondicionado)},
            {"CSTPisCofins", T::tcStr, 2, 2, nullptr, 0, "#1", "",
             KIV_VALOR(n.Servico.Valores.tribFed.CST == TCST{} ? QString() : CSTToStr(n.Servico.Valores.tribFed.CST))},
        };
#undef KIV_TRIBUTO
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }

    // One ItemServico per item, the town's maximum of ten said but all written; always the list, empty without items.
    XmlNode GerarListaItensServico() override
    {
        XmlNode r = Grupo(QStringLiteral("ListaItensServico"));
        const int total = FNFSe.Servico.ItemServico.Count();
        for (int i = 0; i < total; ++i)
            r.appendChild(GerarItemServico(FNFSe.Servico.ItemServico[i]));
        // Checked after the loop, so an excess gives one alert however large it is: 12 items
        // produce 12 ItemServico elements and a single #54.
        if (total > 10)
            AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("ItemServico"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 10"), {});
        return r;
    }

    // The recipient in the town's order and names: the document when there is one, then NIF or its absence
    // reason always, the name, phone, e-mail and street.
    XmlNode GerarDestinatario(const TDadosdaPessoa& dest) override
    {
        XmlNode r = Grupo(QStringLiteral("dest"));
        if (!dest.CNPJCPF.isEmpty())
            Anexar(r, GerarCPFCNPJ(dest.CNPJCPF));
        if (!dest.NIF.isEmpty())
            Campo(r, T::tcStr, QStringLiteral("NIF"), 1, 40, 1, rps::qv(dest.NIF));
        else
            Campo(r, T::tcStr, QStringLiteral("cNaoNif"), 1, 1, 1, rps::qv(NaoNIFToStr(dest.cNaoNIF)));
        Campo(r, T::tcStr, QStringLiteral("XNome"), 1, 300, 1, rps::qv(dest.xNome));
        Campo(r, T::tcStr, QStringLiteral("fone"), 6, 20, 0, rps::qv(dest.fone));
        Campo(r, T::tcStr, QStringLiteral("email"), 1, 80, 0, rps::qv(dest.email));
        // Of the address just the street name is sent; nothing else of dest.ender is written here.
        Campo(r, T::tcStr, QStringLiteral("end"), 1, 125, 0, rps::qv(dest.ender.xLgr));
        return r;
    }
    // The declaration ends with the DPS's IBS/CBS group, the service with the NFS-e's.
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        // The base has to finish first, because appendChild puts the group after whatever the
        // declaration already holds.
        XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
        if (TemIBSCBS())
            r.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
        return r;
    }
    XmlNode GerarServico() override
    {
        XmlNode r = TNFSeW_ABRASFv2::GerarServico();
        // Unlike the declaration, this step does not ask TemIBSCBS; what to add is left to
        // GerarIBSCBSNFSe and Anexar.
        Anexar(r, GerarIBSCBSNFSe());
        return r;
    }

private:
    // Writes the item's amounts as stored and calculates nothing: ValorDesconto is the
    // unconditional discount and ValorLiquido the item's ValorTotal, so the total has to be right
    // before the writer runs. LerListaServicos maps the same pairs back, so a renamed element
    // needs both ends changed.
    XmlNode GerarItemServico(const TItemServicoCollectionItem& item)
    {
        XmlNode s = Grupo(QStringLiteral("ItemServico"));
        Campo(s, T::tcStr, QStringLiteral("ItemListaServico"), 1, 6, 1, rps::qv(item.ItemListaServico));
        Campo(s, T::tcStr, QStringLiteral("CodigoCnae"), 1, 7, 0, rps::qv(item.CodigoCnae));
        Campo(s, T::tcStr, QStringLiteral("Descricao"), 1, 4000, 0, rps::qv(TextoMarcado(item.Descricao)));
        Campo(s, T::tcStr, QStringLiteral("Tributavel"), 1, 1, 0, rps::qv(Provider().SimNaoToStr(item.Tributavel)));
        // Quantity and unit price carry five decimals and the money totals two, so a unit price of
        // 0.12345 keeps its digits.
        Campo(s, T::tcDe5, QStringLiteral("Quantidade"), 1, 17, 1, rps::qv(item.Quantidade));
        Campo(s, T::tcDe5, QStringLiteral("ValorUnitario"), 1, 17, 1, rps::qv(item.ValorUnitario));
        Campo(s, T::tcDe2, QStringLiteral("ValorDesconto"), 1, 17, 1, rps::qv(item.DescontoIncondicionado));
        Campo(s, T::tcDe2, QStringLiteral("ValorLiquido"), 1, 17, 1, rps::qv(item.ValorTotal));
        const TDadosDeducao& d = item.DadosDeducao;
        // The type is tested, not the amounts: values filled in while the type is tdNenhum are not
        // sent.
        if (d.TipoDeducao != TTipoDeducao::tdNenhum) {
            XmlNode g = Grupo(QStringLiteral("DadosDeducao"));
            Campo(g, T::tcStr, QStringLiteral("TipoDeducao"), 1, 1, 1, rps::qv(Provider().TipoDeducaoToStr(d.TipoDeducao)));
            // Punctuation has to go before the length is compared: a CPF typed with dots and dash
            // is 14 characters long and would pass for a CNPJ. Counted in digits, 14 go under Cnpj
            // and 11 under Cpf; an empty number also takes the Cpf branch, as 0 is not above 11.
            const QString doc = rps::Digitos(d.CpfCnpj);
            if (doc.size() > 11)
                Campo(g, T::tcStr, QStringLiteral("Cnpj"), 14, 14, 1, rps::qv(doc));
            else
                Campo(g, T::tcStr, QStringLiteral("Cpf"), 11, 11, 1, rps::qv(doc));
            Campo(g, T::tcStr, QStringLiteral("NumeroNotaFiscalReferencia"), 1, 15, 0, rps::qv(d.NumeroNotaFiscalReferencia));
            Campo(g, T::tcDe2, QStringLiteral("ValorTotalNotaFiscal"), 1, 15, 1, rps::qv(d.ValorTotalNotaFiscal));
            Campo(g, T::tcDe2, QStringLiteral("PercentualADeduzir"), 1, 15, 0, rps::qv(d.PercentualADeduzir));
            Campo(g, T::tcDe2, QStringLiteral("ValorADeduzir"), 1, 15, 0, rps::qv(d.ValorADeduzir));
            s.appendChild(g);
        }
        return s;
    }
};

// The service list inside "Servico" with each item's deduction; the PIS/COFINS situation of the values.
class TNFSeR_EloTech203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    // Expects the node that contains Servico, not the list itself. When the list is missing the
    // method returns without touching ItemServico.
    void LerListaServicos(const XmlNode& no) override
    {
        const XmlNode lista = Filho(Filho(no, "Servico"), "ListaItensServico");
        if (!lista)
            return;
        bool ok = false;
        // Names are compared without their prefix, so prefixed and plain elements read the same;
        // children other than ItemServico are passed over.
        for (const XmlNode& e : lista.childElements()) {
            if (!e.hasLocalName("ItemServico"))
                continue;
            // New adds the item to the note and hands back a reference, so the lines below fill it
            // in place.
            TItemServicoCollectionItem& i = FNFSe.Servico.ItemServico.New();
            // Normalised first, since the description is looked up by the normalised code.
            i.ItemListaServico = NormatizarItemListaServico(Texto(e, "ItemListaServico"));
            i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
            i.CodigoCnae = Texto(e, "CodigoCnae");
            i.Descricao = Texto(e, "Descricao").replace(FpQuebradeLinha, QStringLiteral("\r\n"));
            i.Tributavel = FpAOwner.StrToSimNao(ok, Texto(e, "Tributavel"));
            // Read with five decimals, the precision GerarItemServico writes; the money amounts go
            // through Dec.
            i.Quantidade = ObterConteudo(Filho(e, "Quantidade"), TZUDaTipoCampo::tcDe5).value<Decimal>();
            i.ValorUnitario = ObterConteudo(Filho(e, "ValorUnitario"), TZUDaTipoCampo::tcDe5).value<Decimal>();
            i.DescontoIncondicionado = Dec(e, "ValorDesconto");
            i.ValorTotal = Dec(e, "ValorLiquido");
            // An item without this group keeps its deduction as New left it.
            if (const XmlNode d = Filho(e, "DadosDeducao")) {
                TDadosDeducao& dd = i.DadosDeducao;
                dd.TipoDeducao = FpAOwner.StrToTipoDeducao(ok, Texto(d, "TipoDeducao"));
                // The writer picks one of two element names by the number's length; here both are
                // tried, Cnpj first, and end in the same field.
                dd.CpfCnpj = Texto(d, "Cnpj");
                if (dd.CpfCnpj.isEmpty())
                    dd.CpfCnpj = Texto(d, "Cpf");
                dd.NumeroNotaFiscalReferencia = Texto(d, "NumeroNotaFiscalReferencia");
                dd.ValorTotalNotaFiscal = Dec(d, "ValorTotalNotaFiscal");
                dd.PercentualADeduzir = Dec(d, "PercentualADeduzir");
                dd.ValorADeduzir = Dec(d, "ValorADeduzir");
            }
        }
    }
    // An INI item's deduction, in its own numbered section.
    void LerINIDetalheItem(const platform::IniFile& Ini, TItemServicoCollectionItem& item, int k) override
    {
        // The number is padded to three digits: k = 0 looks for DadosDeducao001, k = 11 for
        // DadosDeducao012.
        const QString secao = QStringLiteral("DadosDeducao%1").arg(k + 1, 3, 10, QLatin1Char('0')); // k counts from 0
        if (!Ini.sectionExists(secao))
            return;
        // A missing key, blank text or text that is no number gives a default Decimal, so the
        // import goes on.
        const auto numero = [&](const char* chave) {
            return Decimal::tryParse(Ini.readString(secao, QString::fromLatin1(chave)).trimmed()).value_or(Decimal());
        };
        bool ok = false;
        TDadosDeducao& d = item.DadosDeducao;
        d.TipoDeducao = FpAOwner.StrToTipoDeducao(ok, Ini.readString(secao, u"TipoDeducao"));
        // Kept as typed, punctuation included; GerarItemServico reduces it to digits when it
        // chooses between Cnpj and Cpf.
        d.CpfCnpj = Ini.readString(secao, u"CpfCnpj");
        d.NumeroNotaFiscalReferencia = Ini.readString(secao, u"NumeroNotaFiscalReferencia");
        d.ValorTotalNotaFiscal = numero("ValorTotalNotaFiscal");
        d.PercentualADeduzir = numero("PercentualADeduzir");
        d.ValorADeduzir = numero("ValorADeduzir");
    }
    void LerValores(const XmlNode& no) override
    {
        // The base reads its values first, then CSTPisCofins is added. An absent or empty element
        // leaves tribFed.CST as it was, instead of handing empty text to StrToCST.
        TNFSeR_ABRASFv2::LerValores(no);
        const QString cst = Texto(Filho(no, "Valores"), "CSTPisCofins");
        bool ok = false;
        if (!cst.isEmpty())
            FNFSe.Servico.Valores.tribFed.CST = StrToCST(ok, cst);
    }
};

void TZUDaNFSeProviderEloTech203::Configuracao()
{
    // Base settings first, so that the assignments below have the last word.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.Identificador.clear();
    g.CancPreencherCodVerificacao = true;
    g.DetalharServico = true;
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // IdentificacaoRequerente sends the web-service password with the requests, so a login has to
    // be configured.
    g.Autenticacao.RequerLogin = true;
    // Sending is by batch; kOperacoes accordingly lists Recepcionar and RecepcionarSincrono as its
    // sending operations.
    g.ServicosDisponibilizados.EnviarUnitario = false;
    // Goes with ListaItensServico, which holds one ItemServico per service.
    g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.UsarNumLoteConsLote = true;
    SetXmlNameSpace(namespaceEloTech(*this));
    SetSchema(QStringLiteral("nfse_v2_03.xsd"));
    FConfigSchemas.Validar = false;
    // The tables are namespace-level constants and outlive any provider, so it makes no difference
    // whether they are kept by reference or copied. Reading and writing get the same table, which
    // lets a written code be read back to the same value.
    FCodigos.RegimeEspecialTributacao.escrita = kRegimes;
    FCodigos.RegimeEspecialTributacao.leitura = kRegimes;
    FCodigos.TipoDeducao.escrita = kDeducoes;
    FCodigos.TipoDeducao.leitura = kDeducoes;
}

// Supplies the CriarGeradorXml and CriarLeitorXml that the header declares, tying this provider to
// the writer and reader above.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderEloTech203, TNFSeW_Elotech203, TNFSeR_EloTech203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderEloTech203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceEloTech203>(*this, AMetodo);
}

// Rebuilt from the configuration at each call, so a changed issuer or environment shows in the
// next message. The result is finished markup without a namespace prefix, to be joined to other
// text and not passed through esc again. The issuer goes under Cnpj, reduced to digits; there is
// no CPF branch.
QString TZUDaNFSeProviderEloTech203::IdentificacaoRequerente() const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Environment code 2 is homologation: it gives Homologa true, any other code false.
    const bool homologacao = Componente().Configuracoes().WebServices().AmbienteCodigo() == 2;
    return soap::Montar(E::Grupo(QStringLiteral("IdentificacaoRequerente"),
                                 {E::Grupo(QStringLiteral("CpfCnpj"), {E::Com(QStringLiteral("Cnpj"), soDigitos(e.CNPJ))}),
                                  E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun),
                                  E::Com(QStringLiteral("Senha"), e.WSSenha),
                                  E::Com(QStringLiteral("Homologa"), homologacao ? QStringLiteral("true") : QStringLiteral("false"))}));
}

// The batch with the caller first (its issuer without a Prestador group); a test send without either.
void TZUDaNFSeProviderEloTech203::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const TmodoEnvio modo = Response.ModoEnvio;
    // Both batch modes count, asynchronous and synchronous. The flag steers MensagemEmissao and
    // the insertion alike, so a further batch mode would have to be added here to get its caller's
    // block.
    const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono;
    Response.ArquivoEnvio = MensagemEmissao(Response, Params, lote, Params.Prefixo2);
    // Inserted into the finished text as a sibling ahead of LoteRps, not inside it.
    if (lote)
        Response.ArquivoEnvio = arvore::InserirAntes(Response.ArquivoEnvio, QStringLiteral("LoteRps"), IdentificacaoRequerente());
}

// The batch by its number, after the caller; no protocol.
void TZUDaNFSeProviderEloTech203::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                               TNFSeParamsResponse& Params)
{
    // The request is joined as text, so the number goes through esc before el wraps it; a bare &
    // or < would break the XML.
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio,
                                     IdentificacaoRequerente()
                                         + el(Params.Prefixo + QStringLiteral("NumeroLote"), esc(Response.NumeroLote)));
}

// The base's requests with the caller in the provider's place.
void TZUDaNFSeProviderEloTech203::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                  TNFSeParamsResponse& Params)
{
    // The base must build the whole request first, since the replacement looks for the Prestador
    // group in the finished text.
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(Response, Params);
    Response.ArquivoEnvio = arvore::Substituir(Response.ArquivoEnvio, QStringLiteral("Prestador"), IdentificacaoRequerente());
}

void TZUDaNFSeProviderEloTech203::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSe(Response, Params);
    // With an empty message there is no tree to replace anything in, so the empty result is passed
    // on as it is.
    if (Response.ArquivoEnvio.isEmpty())
        return;
    // The asker may stand under Prestador or under Consulente, so both names are replaced. The
    // second call starts from xml, the first one's result, which keeps both changes.
    QString xml = arvore::Substituir(Response.ArquivoEnvio, QStringLiteral("Prestador"), IdentificacaoRequerente());
    Response.ArquivoEnvio = arvore::Substituir(xml, QStringLiteral("Consulente"), IdentificacaoRequerente());
}

// The caller, then the request: the note, the issuer, the configured town, its access key (always) and code.
void TZUDaNFSeProviderEloTech203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    // Params.Serie, and Params.Motivo below, are joined without el or esc, so they have to arrive
    // as finished markup or empty.
    const QString nota = el(p2 + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + Params.Serie + EmitenteComInscricao(p2)
                         + el(p2 + QStringLiteral("CodigoMunicipio"),
                              QString::number(Componente().Configuracoes().Geral().CodigoMunicipio()));
    // IdAttr and NameSpace2 are joined straight to the tag name, so each must bring its own
    // leading space when it is not empty.
    const QString inf = QLatin1Char('<') + p2 + QStringLiteral("InfPedidoCancelamento") + Params.IdAttr + Params.NameSpace2
                        + QLatin1Char('>') + el(p2 + QStringLiteral("IdentificacaoNfse"), nota)
                        + el(QStringLiteral("ChaveAcesso"), esc(c.ChaveNFSe.trimmed()))
                        + el(p2 + QStringLiteral("CodigoCancelamento"), esc(c.CodCancelamento)) + Params.Motivo
                        + QStringLiteral("</") + p2 + QStringLiteral("InfPedidoCancelamento>");
    // The root name is fixed here, whereas the batch query and the substitution take
    // Params.TagEnvio.
    Response.ArquivoEnvio = Envelope(Params, QStringLiteral("CancelarNfseEnvio"),
                                     IdentificacaoRequerente() + el(p2 + QStringLiteral("Pedido"), inf));
}

// Walks down through tcRetCancelamento, NfseCancelamento and ConfirmacaoCancelamento. A missing
// step is reported under its own code, X209, X210 or X204, and ends the reading, so
// RetCancelamento is filled here only when the confirmation is there.
void TZUDaNFSeProviderEloTech203::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // Read before the checks, so the service's own messages are kept even when the reply holds
        // no cancellation.
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        const XmlNode ret = filho(raiz, "tcRetCancelamento");
        if (!presente(ret, Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado.")))
            return;
        const XmlNode k = filho(ret, "NfseCancelamento");
        if (!presente(k, Response, "X210", QStringLiteral("Nfse do Cancelamento não encontrada.")))
            return;
        const XmlNode conf = filho(k, "ConfirmacaoCancelamento");
        if (!presente(conf, Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada.")))
            return;
        TRetCancelamento& rc = Response.RetCancelamento;
        rc.DataHora = data(conf, "DataHora", FpFormatoDataHora);
        // The confirmation repeats the request; the details of what was cancelled are taken from
        // that copy.
        LerPedidoCancelamento(filho(filho(conf, "Pedido"), "InfPedidoCancelamento"), rc);
    });
}

// The caller and the substitution, the cancellation request reduced to its Pedido (taken from its tree).
void TZUDaNFSeProviderEloTech203::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    // Declared outside the try because doc ends with that block; the text has to be copied out
    // before then.
    QString pedido;
    try {
        // The added root lets PedCanc be parsed even as a fragment with several top-level
        // elements, since XML allows just one root. Text that is not well formed ends in X107,
        // with ArquivoEnvio left as it was.
        const XmlDocument doc = XmlDocument::parse(QStringLiteral("<a>") + Response.PedCanc + QStringLiteral("</a>"));
        // Depth-first search that returns the first Pedido in document order, whatever its prefix
        // or depth. It is a std::function because a lambda held in auto cannot name itself to
        // recurse.
        std::function<XmlNode(const XmlNode&)> achar = [&](const XmlNode& n) -> XmlNode {
            for (const XmlNode& f : n.childElements()) {
                if (f.localName() == u"Pedido")
                    return f;
                if (const XmlNode r = achar(f))
                    return r;
            }
            return {};
        };
        if (const XmlNode p = achar(doc.root()))
            pedido = QString::fromUtf8(XmlDocument::elementToXml(p));
    } catch (const std::exception&) {
        erro(Response, "X107", QStringLiteral("Pedido de Cancelamento não informado."));
        return;
    }
    // The stored request is replaced too, so later users of PedCanc see the reduced Pedido and not
    // the full message.
    Response.PedCanc = pedido;
    const QString& p = Params.Prefixo;
    // Inside SubstituicaoNfse the cancellation comes before Params.Xml. Both are already markup,
    // so neither is escaped.
    Response.ArquivoEnvio =
        Envelope(Params, Params.TagEnvio,
                 IdentificacaoRequerente() + QLatin1Char('<') + p + QStringLiteral("SubstituicaoNfse") + Params.IdAttr
                     + QLatin1Char('>') + pedido + Params.Xml + QStringLiteral("</") + p + QStringLiteral("SubstituicaoNfse>"));
}

} // namespace kiv::fiscal::nfse
