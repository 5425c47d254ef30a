/*
 * Turns notes into printed DANFSe pages, PDF files or a PDF stream. For each note, the data is
 * spread over named tables, the tables are copied into a new report built from FastFile, the
 * report's objects are adjusted, and the prepared pages are appended to FLivro. Printing, both PDF
 * exports and PreparedReport go through PrepararRelatorio, which discards the previous book first.
 * Printing and exporting also need a linked component and copy its configured provider into
 * Provedor beforehand, because the table data and the report's objects depend on it.
 */
#include "fiscal/nfse/danfse/TZUDaNFSeXDANFSeFR.h"

#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::fiscal::nfse {

using platform::report::Report;
using platform::report::ReportTemplate;

namespace {

// Each pair is a table name and its comma-separated columns. The code below finds tables and
// columns by this text, so a renamed entry has to change in the Set and T calls too, and in the
// templates that use it. The spelling counts as it stands, as in "InscicaoEstadual".
const std::pair<const char*, const char*> kTabelas[] = {
    {"Identificacao", "id,Numero,Serie,Tipo,Competencia,NumeroNFSe,NFSeSubstituida,DataEmissao,dhProc,CodigoVerificacao,"
                      "LinkNFSe"},
    {"Prestador", "Cnpj,InscricaoMunicipal,InscricaoEstadual,RazaoSocial,NomeFantasia,Endereco,Numero,Complemento,Bairro,"
                  "CodigoMunicipio,UF,CEP,xMunicipio,CodigoPais,Telefone,Email,RegimeApuracao,EnderecoImpresso,"
                  "LocalidadeImpressa"},
    {"Tomador", "CpfCnpj,InscricaoMunicipal,InscricaoEstadual,RazaoSocial,NomeFantasia,Endereco,Numero,Complemento,Bairro,"
                "CodigoMunicipio,UF,CEP,xMunicipio,CodigoPais,Telefone,Email,EnderecoImpresso,LocalidadeImpressa"},
    {"Intermediario", "CpfCnpj,InscricaoMunicipal,InscricaoEstadual,RazaoSocial,NomeFantasia,Endereco,Numero,Complemento,"
                      "Bairro,CodigoMunicipio,UF,CEP,xMunicipio,CodigoPais,Telefone,Email,EnderecoImpresso,"
                      "LocalidadeImpressa"},
    {"Transportadora", "Cnpj,InscicaoEstadual,RazaoSocial,Placa,Endereco,CodigoMunicipio,NomeMunicipio,Sigla,BacenPais,"
                       "NomePais,TipoFrete"},
    {"Servicos", "ItemListaServico,CodigoCnae,CodigoNbs,CodigoTributacaoMunicipio,Discriminacao,ExigibilidadeISS,"
                 "CodigoMunicipio,MunicipioIncidencia,CodigoPais,NumeroProcesso,xItemListaServico,ResponsavelRetencao,"
                 "Descricao,ValorServicos,ValorDeducoes,ValorPis,ValorCofins,ValorInss,ValorIr,ValorCsll,IssRetido,"
                 "ValorIss,OutrasRetencoes,BaseCalculo,Aliquota,ValorLiquidoNfse,ValorIssRetido,DescontoCondicionado,"
                 "DescontoIncondicionado,TotalNota,Tributacao,OutrosDescontos,DescricaoTotalRetDemo,"
                 "DescriçãoTributosFederais,ValorTotalNotaFiscal,ValorCargaTributaria,PercentualCargaTributaria,"
                 "FonteCargaTributaria,tribISSQN,tpRetISSQN,CST,vBCPisCofins,pAliqPis,pAliqCofins,tpRetPisCofins,"
                 "DescRetPisCofins,pTotTribFed,vTotTribFed,pTotTribEst,vTotTribEst,pTotTribMun,vTotTribMun"},
    {"Parametros", "ExigibilidadeISS,CodigoMunicipio,MunicipioIncidencia,MunicipioPrestacao,OutrasInformacoes,"
                   "InformacoesComplementares,CodigoObra,Art,Imagem,LogoExpandido,LogoCarregado,imgPrefeitura,imgLogoNFSe,"
                   "LogoPrefExpandido,LogoPrefCarregado,LogoNFSe,Nome_Prefeitura,Mensagem0,Sistema,Usuario,Site,"
                   "NaturezaOperacao,RegimeEspecialTributacao,OptanteSimplesNacional,IncentivadorCultural,"
                   "TipoRecolhimento,id_sis_legado,ValorCredito"},
    {"ItensServico", "DiscriminacaoServico,Quantidade,ValorUnitario,ValorTotal,Tributavel,Unidade,Aliquota,AliquotaISSST,"
                     "ValorISSST,DescontoIncondicionado"},
    {"CondicaoPagamento", "Condicao,Parcela"},
    {"CondicaoPagamentoParcelas", "Condicao,Parcela,DataVencimento,Valor"},
};

// "DD/MM/YYYY hh:nn:ss" when the hour is not zero, else the date alone; "/" and ":" always.
QString dataImpressa(const QDateTime& d)
{
    if (!d.isValid() || d.isNull())
        return {};
    return d.time().hour() != 0 ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TZUDaNFSeXDANFSeFR::TZUDaNFSeXDANFSeFR() : FTabelas(kTabelas) {}

TZUDaNFSeXDANFSeFR::~TZUDaNFSeXDANFSeFR() = default;

TabelaDANFSe& TZUDaNFSeXDANFSeFR::T(const QString& nome) { return FTabelas.T(nome); }
const TabelaDANFSe& TZUDaNFSeXDANFSeFR::Tabela(const QString& nome) const { return FTabelas.Tabela(nome); }

// Fills the tables from one note. The provider may be null when no component is linked; the
// columns that need its descriptions are then left unset and the rest are still filled. The order
// of writing matters where a later Set replaces an earlier value, as with the issuer's data and
// the ISS values.
void TZUDaNFSeXDANFSeFR::CarregarDados(const TNFSe& n)
{
    IZUDaNFSeXProvider* p = ZUDaNFSe() ? ZUDaNFSe()->Provider() : nullptr;
    const auto mascara = [this](const QString& numero) {
        return FormatarNumeroDocumentoNFSe ? FormatarNumeroNFSe(numero) : numero;
    };
    // Everything below appends rows, so the tables are emptied first; otherwise the second note of
    // a batch would carry the rows of the first.
    FTabelas.Limpar();

    TabelaDANFSe& id = T(QStringLiteral("Identificacao"));
    id.Append();
    ColunasIdentificacao(id, n, mascara);
    // A competence of March 2024 prints as "03/2024", but for proISSNet with its day, as in
    // "01/03/2024".
    id.Set(QStringLiteral("Competencia"), n.Competencia.toString(Provedor == TnfseProvedor::proISSNet
                                                                     ? QStringLiteral("dd/MM/yyyy")
                                                                     : QStringLiteral("MM/yyyy")));
    // Without a number the note is still an RPS, so the RPS date is shown, without a time.
    // PrepararUm changes the label in Memo12 on the same condition.
    id.Set(QStringLiteral("DataEmissao"), n.Numero.isEmpty() ? n.DataEmissaoRps.toString(QStringLiteral("dd/MM/yyyy"))
                                                             : dataImpressa(n.DataEmissao));
    id.Set(QStringLiteral("dhProc"), dataImpressa(n.infNFSe.dhProc));

    TabelaDANFSe& pr = T(QStringLiteral("Prestador"));
    pr.Append();
    const TDadosPrestador& ps = n.Prestador;
    // A CNPJ the note does not give is not printed as one of zeros.
    pr.Set(QStringLiteral("Cnpj"), CnpjImpresso(ps.IdentificacaoPrestador.CpfCnpj));
    ColunasParte(pr, ps.IdentificacaoPrestador.InscricaoMunicipal,
                 FormatarIE(ps.IdentificacaoPrestador.InscricaoEstadual, ps.Endereco.UF), ps.RazaoSocial, ps.Endereco,
                 ps.Contato);
    pr.Set(QStringLiteral("NomeFantasia"), ps.NomeFantasia);
    // The dash stays for whoever is not osnOptanteMEEPP. For those who are, the last text also
    // covers every value of RegimeApuracaoSN other than the two tested.
    QString regime = QStringLiteral("-");
    if (n.OptanteSN == TOptanteSN::osnOptanteMEEPP)
        regime = n.RegimeApuracaoSN == TRegimeApuracaoSN::raFederaisMunicipalpeloSN ? QStringLiteral("Federais e Municipal pelo SN")
                 : n.RegimeApuracaoSN == TRegimeApuracaoSN::raFederaisSN          ? QStringLiteral("Federais pelo SN")
                                                                                  : QStringLiteral("Federais e Municipal fora SN");
    pr.Set(QStringLiteral("RegimeApuracao"), regime);
    // The configured issuer is written after the note's provider data, so the columns it sets win.
    // A filled address in the configuration is what switches this on; without one the note's own
    // data stands.
    if (TZUDaNFSeX* c = ZUDaNFSe(); c && !c->Configuracoes().Geral().Emitente.DadosEmitente.Endereco.isEmpty())
        ColunasEmitente(pr, c->Configuracoes().Geral().Emitente);
    // Receives only the table, so the address columns have to be in the row by now, including
    // those from the configured issuer.
    ColunasEnderecoImpresso(pr);

    // Customer and intermediary share the same column layout, so one routine fills both. Each gets
    // exactly one row, even when the note names no such party.
    const auto parte = [&](TabelaDANFSe& t, const TIdentificacao& i, const QString& razao, const TEndereco& e,
                           const TContato& c) {
        t.Append();
        t.Set(QStringLiteral("CpfCnpj"), DocumentoImpresso(i.CpfCnpj));
        ColunasParte(t, i.InscricaoMunicipal, i.InscricaoEstadual, razao, e, c);
        ColunasEnderecoImpresso(t);
    };
    parte(T(QStringLiteral("Tomador")), n.Tomador.IdentificacaoTomador, n.Tomador.RazaoSocial, n.Tomador.Endereco,
          n.Tomador.Contato);
    parte(T(QStringLiteral("Intermediario")), n.Intermediario.Identificacao, n.Intermediario.RazaoSocial,
          n.Intermediario.Endereco, n.Intermediario.Contato);

    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    TabelaDANFSe& sv = T(QStringLiteral("Servicos"));
    sv.Append();
    // Code and description are taken as a pair from the first item. If that description is empty,
    // both come from the service itself: a first item with code "01.07" and no description loses
    // its code too, so the two texts never come from different sources.
    QString item = s.ItemServico.isEmpty() ? QString() : s.ItemServico[0].ItemListaServico;
    QString xItem = s.ItemServico.isEmpty() ? QString() : s.ItemServico[0].xItemListaServico;
    if (xItem.isEmpty()) {
        item = s.ItemListaServico;
        xItem = s.xItemListaServico;
    }
    sv.Set(QStringLiteral("ItemListaServico"), item);
    sv.Set(QStringLiteral("xItemListaServico"), xItem);
    sv.Set(QStringLiteral("CodigoNbs"), s.CodigoNBS);
    ColunasServico(sv, s, p ? p->ConfigGeral().QuebradeLinha : QString());
    // These texts depend on the provider's own code tables, so they can be written only when there
    // is a provider.
    if (p) {
        // The code table's descriptions are kept unaccented for the files that carry them; the page reads as Portuguese.
        sv.Set(QStringLiteral("IssRetido"), p->SituacaoTributariaDescricao(v.IssRetido)
                                                .replace(QStringLiteral("Nao"), QStringLiteral("Não"))
                                                .replace(QStringLiteral("Substituicao"), QStringLiteral("Substituição")));
        sv.Set(QStringLiteral("ResponsavelRetencao"), p->ResponsavelRetencaoToStr(s.ResponsavelRetencao));
        sv.Set(QStringLiteral("Tributacao"), p->TributacaoToStr(s.Tributacao));
    }
    // This is the service's rate; the note's own rate replaces it further down when there is an
    // ISS value and that rate is not zero.
    sv.Set(QStringLiteral("Aliquota"), QVariant::fromValue(v.Aliquota));
    ColunasRetencao(sv, v.IssRetido == TnfseSituacaoTributaria::stRetencao);
    sv.Set(QStringLiteral("ValorTotalNotaFiscal"), QVariant::fromValue(v.ValorTotalNotaFiscal));
    const TtribISSQN trib = v.tribMun.tribISSQN;
    // "Não Incidência" is the fallback: a value other than the three tested prints that text.
    sv.Set(QStringLiteral("tribISSQN"), trib == TtribISSQN::tiOperacaoTributavel ? QStringLiteral("Operação Tributável")
                                        : trib == TtribISSQN::tiImunidade        ? QStringLiteral("Imunidade")
                                        : trib == TtribISSQN::tiExportacao       ? QStringLiteral("Exportação")
                                                                                 : QStringLiteral("Não Incidência"));
    sv.Set(QStringLiteral("tpRetISSQN"), tpRetISSQNToStr(v.tribMun.tpRetISSQN));
    sv.Set(QStringLiteral("CST"), CSTToStr(v.tribFed.CST));
    sv.Set(QStringLiteral("vBCPisCofins"), QVariant::fromValue(v.tribFed.vBCPisCofins));
    sv.Set(QStringLiteral("pAliqPis"), QVariant::fromValue(v.tribFed.pAliqPis));
    sv.Set(QStringLiteral("pAliqCofins"), QVariant::fromValue(v.tribFed.pAliqCofins));
    sv.Set(QStringLiteral("tpRetPisCofins"), tpRetPisCofinsToStr(v.tribFed.tpRetPisCofins));
    sv.Set(QStringLiteral("DescRetPisCofins"), tpRetPisCofinsToDescr(v.tribFed.tpRetPisCofins));
    const auto& tt = v.totTrib;
    // The pairs hold the addresses of the note's totals, so nothing is copied; each name has to
    // match a column of Servicos.
    const std::pair<const char*, const Decimal*> totais[] = {
        {"pTotTribFed", &tt.pTotTribFed}, {"vTotTribFed", &tt.vTotTribFed}, {"pTotTribEst", &tt.pTotTribEst},
        {"vTotTribEst", &tt.vTotTribEst}, {"pTotTribMun", &tt.pTotTribMun}, {"vTotTribMun", &tt.vTotTribMun}};
    for (const auto& [campo, valor] : totais)
        sv.Set(QString::fromLatin1(campo), QVariant::fromValue(*valor));
    const TValoresNfse& nv = n.ValoresNfse;
    // The values returned for the issued note take precedence over the service's, but only when
    // its ISS is above zero. With an ISS of 50 on a base of 1000 and a rate of 5, all three
    // replace what the row held; with a rate of 0 the service's rate stays.
    if (nv.ValorIss > Decimal()) {
        sv.Set(QStringLiteral("ValorIss"), QVariant::fromValue(nv.ValorIss));
        sv.Set(QStringLiteral("BaseCalculo"), QVariant::fromValue(nv.BaseCalculo));
        if (!nv.Aliquota.isZero())
            sv.Set(QStringLiteral("Aliquota"), QVariant::fromValue(nv.Aliquota));
        // The printing completes the note's net value as it always has.
        TValoresNfse& gravar = const_cast<TNFSe&>(n).ValoresNfse;
        // The net value is looked for in the note, then in the service, then in the base: with 0,
        // 0 and 1000 the page shows 1000. The result is stored in the caller's note, so later
        // readers of that note see it, and a second printing finds it already filled.
        if (gravar.ValorLiquidoNfse.isZero())
            gravar.ValorLiquidoNfse = v.ValorLiquidoNfse.isZero() ? nv.BaseCalculo : v.ValorLiquidoNfse;
        sv.Set(QStringLiteral("ValorLiquidoNfse"), QVariant::fromValue(gravar.ValorLiquidoNfse));
    }

    TabelaDANFSe& it = T(QStringLiteral("ItensServico"));
    // One row per item; a note without items leaves the table empty, which PrepararUm tests to
    // decide on Memo13. The amounts go in as formatted text here, while those of Servicos go in as
    // decimals.
    for (const TItemServicoCollectionItem& i : s.ItemServico) {
        it.Append();
        it.Set(QStringLiteral("DiscriminacaoServico"), i.Descricao);
        it.Set(QStringLiteral("Quantidade"), i.Quantidade.normalized().toString(QLatin1Char(',')));
        it.Set(QStringLiteral("ValorUnitario"), i.ValorUnitario.format(u"#,##0.00"));
        it.Set(QStringLiteral("ValorTotal"), i.ValorTotal.format(u"#,##0.00"));
        if (p)
            it.Set(QStringLiteral("Tributavel"), p->SimNaoDescricao(i.Tributavel));
        it.Set(QStringLiteral("Unidade"), i.Unidade);
        it.Set(QStringLiteral("Aliquota"), i.Aliquota.format(u"0.00"));
        it.Set(QStringLiteral("AliquotaISSST"), i.AliqISSST.format(u"0.00"));
        it.Set(QStringLiteral("ValorISSST"), i.ValorISSST.format(u"0.00"));
        it.Set(QStringLiteral("DescontoIncondicionado"), i.DescontoIncondicionado.format(u"0.00"));
    }

    TabelaDANFSe& pa = T(QStringLiteral("Parametros"));
    pa.Append();
    if (p) {
        pa.Set(QStringLiteral("ExigibilidadeISS"), p->ExigibilidadeISSDescricao(s.ExigibilidadeISS));
        pa.Set(QStringLiteral("NaturezaOperacao"), p->NaturezaOperacaoDescricao(n.NaturezaOperacao));
        pa.Set(QStringLiteral("RegimeEspecialTributacao"), p->RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao));
        pa.Set(QStringLiteral("IncentivadorCultural"), p->SimNaoDescricao(n.IncentivadorCultural));
    }
    pa.Set(QStringLiteral("CodigoMunicipio"), QString::number(s.MunicipioIncidencia));
    pa.Set(QStringLiteral("MunicipioIncidencia"), s.xMunicipioIncidencia);
    pa.Set(QStringLiteral("MunicipioPrestacao"), s.MunicipioPrestacaoServico);
    pa.Set(QStringLiteral("OutrasInformacoes"), n.OutrasInformacoes);
    pa.Set(QStringLiteral("InformacoesComplementares"), n.InformacoesComplementares);
    pa.Set(QStringLiteral("CodigoObra"), n.ConstrucaoCivil.CodigoObra);
    pa.Set(QStringLiteral("Art"), n.ConstrucaoCivil.Art);
    ColunasLogos(pa, Prestador.Logo, Logo, ExpandeLogoMarca);
    pa.Set(QStringLiteral("imgLogoNFSe"), LogoNFSe);
    pa.Set(QStringLiteral("LogoNFSe"), BytesDoLogo(LogoNFSe));
    pa.Set(QStringLiteral("Nome_Prefeitura"), Prefeitura);
    // Any one of four signs is enough: the Cancelada setting, a valid cancellation time, the
    // note's status or the RPS status.
    const bool cancelada = Cancelada || (n.NfseCancelamento.DataHora.isValid() && !n.NfseCancelamento.DataHora.isNull())
                           || n.SituacaoNfse == TStatusNFSe::snCancelado || n.StatusRps == TStatusRPS::srCancelado;
    QString mensagem = cancelada ? QStringLiteral("NFSe CANCELADA") : QString();
    // Environment 2 adds the notice on a line of its own. A cancelled note gets two lines; for one
    // that is not cancelled the text starts with the line break, which trimmed() removes.
    if (ZUDaNFSe() && ZUDaNFSe()->Configuracoes().WebServices().AmbienteCodigo() == 2)
        mensagem = QString(mensagem + QStringLiteral("\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")).trimmed();
    pa.Set(QStringLiteral("Mensagem0"), mensagem);
    pa.Set(QStringLiteral("Sistema"), Sistema.isEmpty() ? QStringLiteral("Emitido pelo Kiv") : Sistema);
    pa.Set(QStringLiteral("Usuario"), Usuario);
    pa.Set(QStringLiteral("Site"), Site);
    // The two tested values have their own text; any other, osnOptanteMEEPP included, prints as
    // "MicroEmpresa EPP".
    pa.Set(QStringLiteral("OptanteSimplesNacional"), n.OptanteSN == TOptanteSN::osnNaoOptante ? QStringLiteral("Não Optante")
                                                     : n.OptanteSN == TOptanteSN::osnOptanteMEI
                                                         ? QStringLiteral("Optante - Microempreendedor Individual (MEI)")
                                                         : QStringLiteral("Optante - MicroEmpresa EPP"));
    pa.Set(QStringLiteral("TipoRecolhimento"), n.TipoRecolhimento);
    pa.Set(QStringLiteral("id_sis_legado"), n.id_sis_legado);
    pa.Set(QStringLiteral("ValorCredito"), QVariant::fromValue(n.ValorCredito));

    ColunasTransportadora(T(QStringLiteral("Transportadora")), n.Transportadora);

    // The payment condition always has one row. The instalments go to a table of their own, with
    // one row each and none when the note lists none.
    TabelaDANFSe& cp = T(QStringLiteral("CondicaoPagamento"));
    cp.Append();
    if (p)
        cp.Set(QStringLiteral("Condicao"), p->CondicaoPagToStr(n.CondicaoPagamento.Condicao));
    cp.Set(QStringLiteral("Parcela"), QString::number(n.CondicaoPagamento.QtdParcela));
    TabelaDANFSe& pp = T(QStringLiteral("CondicaoPagamentoParcelas"));
    for (const TParcelasCollectionItem& i : n.CondicaoPagamento.Parcelas) {
        pp.Append();
        if (p)
            pp.Set(QStringLiteral("Condicao"), p->CondicaoPagToStr(i.Condicao));
        pp.Set(QStringLiteral("Parcela"), i.Parcela);
        pp.Set(QStringLiteral("DataVencimento"), i.DataVencimento.toString(QStringLiteral("dd/MM/yyyy")));
        pp.Set(QStringLiteral("Valor"), QVariant::fromValue(i.Valor));
    }
}

// FastFile holds either a path or the template itself. Text ending in ".fr3", in any letter case
// and with blanks around it ignored, is a path and must exist; any other text is parsed as
// template content. Each call builds a new Report, so what PrepararUm hides or relabels for one
// note does not reach the next.
Report TZUDaNFSeXDANFSeFR::NovoRelatorio()
{
    if (FastFile.trimmed().isEmpty())
        throw EZUDaNFSeXDANFSeFR(QStringLiteral("Caminho do arquivo de impressão do DANFSe não assinalado."));
    if (!FastFile.trimmed().toUpper().endsWith(QLatin1String(".FR3")))
        return Report(ReportTemplate::parse(FastFile));
    if (!QFile::exists(FastFile.trimmed()))
        throw EZUDaNFSeXDANFSeFR(QStringLiteral("Caminho do arquivo de impressão do DANFSe \"%1\" inválido.").arg(FastFile));
    return Report::fromFile(FastFile.trimmed());
}

// Builds the pages of one note and adds them to FLivro. The data has to be loaded before the
// tables are copied, and the texts, visibility, pictures and margins set before prepare(), which
// lays out the pages from them.
void TZUDaNFSeXDANFSeFR::PrepararUm(const TNFSe& nota)
{
    CarregarDados(nota);
    Report r = NovoRelatorio();
    std::unique_ptr<TabelasDANFSe::Copia> copia = FTabelas.CopiarPara(r);
    const TabelaDANFSe& id = copia->at(QStringLiteral("Identificacao"));
    // Templates differ in the objects they contain, so each one is looked up with hasObject before
    // it is touched.
    if (nota.Numero.isEmpty() && r.hasObject(QStringLiteral("Memo12")))
        r.setText(QStringLiteral("Memo12"), QStringLiteral("Data do RPS"));
    // For proEL these objects keep the visibility the template gives them. For the other providers
    // ImprimeCanhoto decides on the five memos, and mHomologacao shows only in environment 2.
    if (Provedor != TnfseProvedor::proEL) {
        for (const char* nome : {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73"})
            if (r.hasObject(QLatin1String(nome)))
                r.setVisible(QLatin1String(nome), ImprimeCanhoto);
        if (r.hasObject(QStringLiteral("mHomologacao")))
            r.setVisible(QStringLiteral("mHomologacao"),
                         ZUDaNFSe() && ZUDaNFSe()->Configuracoes().WebServices().AmbienteCodigo() == 2);
    }
    // Memo13 is hidden only when the note has items and the template has a Page2. If either is
    // absent, it stays visible.
    if (r.hasObject(QStringLiteral("Memo13")))
        r.setVisible(QStringLiteral("Memo13"),
                     !(copia->at(QStringLiteral("ItensServico")).rowCount() > 0 && r.hasObject(QStringLiteral("Page2"))));
    // The link is read back from the copied table, so the QR code carries the same text as the
    // LinkNFSe column. Without a link the picture is hidden and no code is generated.
    const QString link = id.Get(QStringLiteral("LinkNFSe")).toString();
    if (r.hasObject(QStringLiteral("imgQrCode"))) {
        r.setVisible(QStringLiteral("imgQrCode"), !link.isEmpty());
        if (!link.isEmpty())
            r.setPicture(QStringLiteral("imgQrCode"), platform::report::qrCodeImage(link, 1));
    }
    // A margin is passed on only if it is positive and differs from 8, 8, 6 and 5.1 for top,
    // bottom, left and right; otherwise 0 is passed. A top margin of 10 goes through as 10, and
    // one of 8 becomes 0.
    QMarginsF m;
    m.setTop(MargemSuperior > 0 && MargemSuperior != 8 ? MargemSuperior : 0);
    m.setBottom(MargemInferior > 0 && MargemInferior != 8 ? MargemInferior : 0);
    m.setLeft(MargemEsquerda > 0 && MargemEsquerda != 6 ? MargemEsquerda : 0);
    m.setRight(MargemDireita > 0 && MargemDireita != 5.1 ? MargemDireita : 0);
    r.setMargins(m);
    r.prepare();
    // r is moved from here and must not be used afterwards. The copied tables are kept in FCopias
    // for as long as the book, until the next PrepararRelatorio clears both.
    FLivro.append(std::move(r));
    FCopias.push_back(std::move(copia));
}

// Rebuilds FLivro and returns whether it has pages. A given note is prepared alone and indice is
// ignored; otherwise indice counts from 1, so 3 means Items(2), and 0 or less takes every note. An
// empty list gives false, not an error.
bool TZUDaNFSeXDANFSeFR::PrepararRelatorio(const TNFSe* NFSe, int indice)
{
    // The old book is dropped before any check, so a call that raises leaves no pages of an
    // earlier run behind.
    FLivro.clear();
    FCopias.clear();
    // NovoRelatorio makes the same test, but it runs only once there is a note. Testing here
    // raises the error for an empty list as well.
    if (FastFile.trimmed().isEmpty())
        throw EZUDaNFSeXDANFSeFR(QStringLiteral("Caminho do arquivo de impressão do DANFSe não assinalado."));
    if (NFSe) {
        PrepararUm(*NFSe);
    } else {
        // The component is required only when the notes have to come from it; a note passed by the
        // caller can be prepared without one.
        if (!ZUDaNFSe())
            throw EZUDaNFSeXDANFSeFR(QStringLiteral("Propriedade ZUDaNFSe não assinalada."));
        TNotasFiscais& notas = ZUDaNFSe()->NotasFiscais();
        if (indice > 0)
            PrepararUm(notas.Items(indice - 1).NFSe());
        else
            for (int i = 0; i < notas.Count(); ++i)
                PrepararUm(notas.Items(i).NFSe());
    }
    return FLivro.pageCount() > 0;
}

void TZUDaNFSeXDANFSeFR::ImprimirDANFSe(const TNFSe* NFSe)
{
    if (!ZUDaNFSe())
        throw EZUDaNFSeXDANFSeFR(QStringLiteral("Propriedade ZUDaNFSe não assinalada."));
    // Set before preparing, since the competence format and the visibility of several objects
    // depend on it. It overwrites whatever SetProvedor stored earlier.
    Provedor = ZUDaNFSe()->Configuracoes().Geral().Provedor;
    if (!PrepararRelatorio(NFSe, 0))
        return;
    // The preview is used only when it is both requested and connected; otherwise the book goes to
    // the printer. With neither output connected the prepared pages stay in FLivro and nothing is
    // shown.
    if (MostraPreview && Saida.previsualizar)
        Saida.previsualizar(FLivro, QStringLiteral("DANFSe"));
    else if (Saida.imprimir)
        Saida.imprimir(FLivro, Impressora, NumCopias(), MostraSetup);
}

// Writes one file per note. Each pass rebuilds FLivro for a single note, so after several notes
// the book holds only the last one prepared, and m_arquivoPDF names the last file written. A note
// passed by the caller ends the loop after the first pass.
void TZUDaNFSeXDANFSeFR::ImprimirDANFSePDF(const TNFSe* NFSe)
{
    if (!ZUDaNFSe())
        throw EZUDaNFSeXDANFSeFR(QStringLiteral("Propriedade ZUDaNFSe não assinalada."));
    Provedor = ZUDaNFSe()->Configuracoes().Geral().Provedor;
    TNotasFiscais& notas = ZUDaNFSe()->NotasFiscais();
    for (int i = 1; i <= notas.Count(); ++i) {
        const TNFSe& nota = NFSe ? *NFSe : notas.Items(i - 1).NFSe();
        if (PrepararRelatorio(&nota, 0)) {
            platform::report::PdfOptions o;
            o.title = QStringLiteral("DANFSe");
            o.author = o.creator = Sistema;
            o.subject = QStringLiteral("Nota Fiscal de Serviço Eletrônica");
            o.embedFonts = IncorporarFontesPdf;
            o.background = IncorporarBackgroundPdf;
            // A blank document name gives way to the note's identifier: "123" becomes
            // "123-nfse.pdf".
            QString nome = NomeDocumento().trimmed();
            if (nome.isEmpty())
                nome = ZUDaNFSe()->GetNumID(&nota) + QStringLiteral("-nfse.pdf");
            const QString arquivo = CaminhoPdf(PathPDF(), nome);
            platform::report::exportPdf(FLivro, arquivo, o);
            // Stored only after the export returns, so an export that raises leaves the previous
            // path in place.
            m_arquivoPDF = arquivo;
        }
        if (NFSe)
            break;
    }
}

// Unlike the file export, this writes a single PDF: without a given note, all notes of the
// component follow one another in it. When there are no pages, nothing is written to the stream.
void TZUDaNFSeXDANFSeFR::ImprimirDANFSePDF(QIODevice& AStream, const TNFSe* NFSe)
{
    if (!ZUDaNFSe())
        throw EZUDaNFSeXDANFSeFR(QStringLiteral("Propriedade ZUDaNFSe não assinalada."));
    Provedor = ZUDaNFSe()->Configuracoes().Geral().Provedor;
    // Every note when none is given, whatever an earlier export did.
    if (!PrepararRelatorio(NFSe, 0))
        return;
    platform::report::PdfOptions o;
    o.subject = QStringLiteral("Nota Fiscal de Serviço Eletrônica");
    o.author = o.creator = Sistema;
    platform::report::exportPdf(FLivro, AStream, o);
}

// Prepares all notes and lends out the book, which still belongs to this object: the caller must
// not delete it, and the next preparation replaces its content. A blank FastFile or an empty list
// gives null, while a missing component raises. Provedor is used as it stands, so it has to be set
// beforehand.
platform::report::ReportDocument* TZUDaNFSeXDANFSeFR::PreparedReport()
{
    if (FastFile.trimmed().isEmpty())
        return nullptr;
    return PrepararRelatorio(nullptr, 0) ? &FLivro : nullptr;
}

} // namespace kiv::fiscal::nfse
