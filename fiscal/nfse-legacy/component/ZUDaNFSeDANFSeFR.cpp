/*
 * Turns service invoices into printable pages. For each note the data are written into named
 * tables, a report is built from the template in FastFile, the tables are copied into it, and the
 * prepared report is appended to FLivro. Printing, PDF export and PreparedReport all start with
 * PrepararRelatorio, which empties FLivro and FCopias and fills them again, so each call discards
 * the pages of the one before. Provedor changes several texts and must be set before any of them
 * is called.
 */
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::fiscal::nfselegado {

using platform::report::Report;
using platform::report::ReportTemplate;

namespace {

// Each entry is a table name and its columns in one comma-separated text. Adjacent literals are
// joined by the compiler, so a piece that continues on the next line must end in a comma: without
// the one after Bairro, the table would get a single column BairroCodigoMunicipio.
const std::pair<const char*, const char*> kTabelas[] = {
    {"Identificacao", "id,Numero,Serie,Tipo,Competencia,NumeroNFSe,NFSeSubstituida,DataEmissao,CodigoVerificacao,LinkNFSe"},
    {"Prestador", "Cnpj,InscricaoMunicipal,InscricaoEstadual,RazaoSocial,NomeFantasia,Endereco,Numero,Complemento,Bairro,"
                  "CodigoMunicipio,UF,CEP,xMunicipio,CodigoPais,Telefone,Email"},
    {"Tomador", "CpfCnpj,InscricaoMunicipal,InscricaoEstadual,RazaoSocial,NomeFantasia,Endereco,Numero,Complemento,Bairro,"
                "CodigoMunicipio,UF,CEP,xMunicipio,CodigoPais,Telefone,Email"},
    {"Transportadora", "Cnpj,InscicaoEstadual,RazaoSocial,Placa,Endereco,CodigoMunicipio,NomeMunicipio,Sigla,BacenPais,"
                       "NomePais,TipoFrete"},
    {"Servicos", "ItemListaServico,CodigoCnae,CodigoTributacaoMunicipio,Discriminacao,CodigoPais,NumeroProcesso,"
                 "xItemListaServico,ResponsavelRetencao,Descricao,ValorServicos,ValorDeducoes,ValorPis,ValorCofins,ValorInss,"
                 "ValorIr,ValorCsll,IssRetido,ValorIss,OutrasRetencoes,BaseCalculo,Aliquota,ValorLiquidoNfse,ValorIssRetido,"
                 "DescontoCondicionado,DescontoIncondicionado,TotalServicos,TotalNota,Tributacao,OutrosDescontos,"
                 "DescricaoTotalRetDemo,DescriçãoTributosFederais,ValorCargaTributaria,PercentualCargaTributaria,"
                 "FonteCargaTributaria"},
    {"Parametros", "ExigibilidadeISS,CodigoMunicipio,MunicipioIncidencia,OutrasInformacoes,InformacoesComplementares,"
                   "CodigoObra,Art,Imagem,LogoExpandido,LogoCarregado,imgPrefeitura,LogoPrefExpandido,LogoPrefCarregado,"
                   "Nome_Prefeitura,Mensagem0,Sistema,Usuario,Site,NaturezaOperacao,RegimeEspecialTributacao,"
                   "OptanteSimplesNacional,IncentivadorCultural,TipoRecolhimento,ValorCredito"},
    {"ItensServico", "DiscriminacaoServico,Quantidade,ValorUnitario,ValorTotal,Tributavel,Unidade,Aliquota,AliquotaISSST,"
                     "ValorISSST,DescontoIncondicionado"},
};

// A code that is not a number is looked up as 0 instead of raising, so a badly filled municipality
// does not stop the page at this conversion.
QString municipio(const QString& codigo)
{
    return pnfsConversao::CodIBGEToCidade(platform::intOrZero(codigo));
}

} // namespace

TZUDaNFSeDANFSeFR::TZUDaNFSeDANFSeFR() : FTabelas(kTabelas) {}

TZUDaNFSeDANFSeFR::~TZUDaNFSeDANFSeFR() = default;

TabelaDANFSe& TZUDaNFSeDANFSeFR::T(const QString& nome) { return FTabelas.T(nome); }
const TabelaDANFSe& TZUDaNFSeDANFSeFR::Tabela(const QString& nome) const { return FTabelas.Tabela(nome); }

// Fills the tables for one note. A row has to be appended before its columns are set, and the
// order of the calls on a row matters where a later one may write the same column.
void TZUDaNFSeDANFSeFR::CarregarDadosNFSe(const TNFSe& n)
{
    using P = TnfseProvedor;
    // The tables are members reused for every note; without this the rows of the previous note
    // would stay in the next one's page.
    FTabelas.Limpar();
    const auto grupo = [this](const QString& numero) { return FormatarNumeroDocumentoNFSe ? FormatarNumeroNFSe(numero) : numero; };
    const auto data = [](TDataHora d, bool hora) {
        // A date of 0 means not filled in and prints as blank, not as the calendar day that number
        // 0 stands for.
        if (d == 0)
            return QString();
        return pnfsNFSeW::DataHoraDe(d).toString(hora ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy"));
    };

    TabelaDANFSe& id = T(QStringLiteral("Identificacao"));
    id.Append();
    ColunasIdentificacao(id, n, grupo);
    // The note keeps the competence as the town wrote it: a date is printed as the page's other dates.
    const QDate competencia = QDate::fromString(n.Competencia.left(10), Qt::ISODate);
    // "2024-03-01" and "2024-03-01T00:00:00" both print as 01/03/2024; "03/2024" is no ISO date
    // and prints as it came, as does a date followed by anything but T. A valid parse needs ten
    // characters, so at(10) is in range once the size of exactly ten has been ruled out.
    id.Set(QStringLiteral("Competencia"),
           competencia.isValid() && (n.Competencia.size() == 10 || n.Competencia.at(10) == u'T')
               ? competencia.toString(QStringLiteral("dd/MM/yyyy"))
               : n.Competencia);
    // The time of day is printed for these three providers only; for the others the issue date
    // stands alone.
    id.Set(QStringLiteral("DataEmissao"),
           data(n.DataEmissao, Provedor == P::proGINFES || Provedor == P::proBetha || Provedor == P::proDSFSJC));

    TabelaDANFSe& pr = T(QStringLiteral("Prestador"));
    pr.Append();
    const TDadosPrestador& ps = n.PrestadorServico;
    pr.Set(QStringLiteral("Cnpj"), CnpjImpresso(ps.IdentificacaoPrestador.Cnpj));
    ColunasParte(pr, ps.IdentificacaoPrestador.InscricaoMunicipal,
                 FormatarIE(ps.IdentificacaoPrestador.InscricaoEstadual, ps.IdentificacaoPrestador.Endereco.UF), ps.RazaoSocial,
                 ps.Endereco, ps.Contato);
    pr.Set(QStringLiteral("NomeFantasia"), ps.NomeFantasia);
    TZUDaNFSe* c = ZUDaNFSe();
    // Runs after the note's own columns so that the issuer's data from the settings take
    // precedence, and only when an address is filled in there. The component may be null, since a
    // single note can be printed without one.
    if (c && !c->Configuracoes().Geral().Emitente.DadosEmitente.Endereco.isEmpty())
        ColunasEmitente(pr, c->Configuracoes().Geral().Emitente);

    TabelaDANFSe& to = T(QStringLiteral("Tomador"));
    to.Append();
    const TDadosTomador& t = n.Tomador;
    to.Set(QStringLiteral("CpfCnpj"), DocumentoImpresso(t.IdentificacaoTomador.CpfCnpj));
    ColunasParte(to, t.IdentificacaoTomador.InscricaoMunicipal, t.IdentificacaoTomador.InscricaoEstadual, t.RazaoSocial,
                 t.Endereco, t.Contato);

    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    TabelaDANFSe& sv = T(QStringLiteral("Servicos"));
    sv.Append();
    sv.Set(QStringLiteral("ItemListaServico"), s.ItemListaServico);
    ColunasServico(sv, s, c ? c->Configuracoes().WebServices().QuebradeLinha : QString());
    // For proEL the description is looked up from the code without its dots, so "14.01" is
    // searched as "1401". The removal works on a temporary copy because remove() changes the
    // string in place and the note is const.
    sv.Set(QStringLiteral("xItemListaServico"),
           Provedor == P::proEL ? pnfsConversao::ItemListaServicoToDescricao(QString(s.ItemListaServico).remove(QLatin1Char('.')))
                                : s.xItemListaServico);
    sv.Set(QStringLiteral("ResponsavelRetencao"), pnfsConversao::ResponsavelRetencaoToStr(s.ResponsavelRetencao));
    sv.Set(QStringLiteral("IssRetido"), pnfsConversao::SituacaoTributariaDescricao(v.IssRetido));
    // Handed over as a Moeda with four decimals, not as text, unlike the item rates below, which
    // are already formatted here.
    sv.Set(QStringLiteral("Aliquota"), QVariant::fromValue(Moeda::fromDouble(v.Aliquota, 4)));
    sv.Set(QStringLiteral("Tributacao"), pnfsConversao::TributacaoToStr(s.Tributacao));
    const bool retido = v.IssRetido == TnfseSituacaoTributaria::stRetencao;
    ColunasRetencao(sv, retido);

    TabelaDANFSe& it = T(QStringLiteral("ItensServico"));
    // One row per item, so a note without items leaves this table empty, whereas the single-row
    // tables above get their row in any case.
    for (const TItemServicoCollectionItem& i : s.ItemServico) {
        it.Append();
        it.Set(QStringLiteral("DiscriminacaoServico"), i.Descricao);
        it.Set(QStringLiteral("Quantidade"), i.Quantidade.normalized().toString(QLatin1Char(',')));
        it.Set(QStringLiteral("ValorUnitario"), FormatarComMascara(i.ValorUnitario, QStringLiteral(",0.00")));
        it.Set(QStringLiteral("ValorTotal"), FormatarComMascara(i.ValorTotal, QStringLiteral(",0.00")));
        it.Set(QStringLiteral("Tributavel"), pnfsConversao::SimNaoToStr(i.Tributavel));
        it.Set(QStringLiteral("Unidade"), i.Unidade);
        it.Set(QStringLiteral("Aliquota"), FormatarComMascara(Moeda::fromDouble(i.Aliquota, 4), QStringLiteral("0.00")));
        it.Set(QStringLiteral("AliquotaISSST"), FormatarComMascara(i.AlicotaISSST, QStringLiteral("0.00")));
        it.Set(QStringLiteral("ValorISSST"), FormatarComMascara(i.ValorISSST, QStringLiteral("0.00")));
        it.Set(QStringLiteral("DescontoIncondicionado"), FormatarComMascara(i.DescontoIncondicionado, QStringLiteral("0.00")));
    }

    TabelaDANFSe& pa = T(QStringLiteral("Parametros"));
    pa.Append();
    pa.Set(QStringLiteral("ExigibilidadeISS"), pnfsConversao::ExigibilidadeISSDescricao(s.ExigibilidadeISS));
    const QString regime = pnfsConversao::RegimeEspecialTributacaoDescricao(n.RegimeEspecialTributacao);
    const bool optante = n.OptanteSimplesNacional == TnfseSimNao::snSim;
    // Both branches set the same five columns: RegimeEspecialTributacao, OptanteSimplesNacional,
    // CodigoMunicipio, MunicipioIncidencia and TipoRecolhimento. A column added to one needs its
    // counterpart in the other, or it stays unset for those providers.
    if (Provedor == P::proEL) {
        pa.Set(QStringLiteral("RegimeEspecialTributacao"),
               n.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retNenhum ? QStringLiteral("Tributação Normal") : regime);
        // Three outcomes, not two: when the note does not say whether the issuer is an optante,
        // the column is blank instead of claiming "Não Optante".
        pa.Set(QStringLiteral("OptanteSimplesNacional"), !n.OptanteSimplesNacionalInformado ? QString()
                                                         : optante ? QStringLiteral("Optante")
                                                                   : QStringLiteral("Não Optante"));
        pa.Set(QStringLiteral("CodigoMunicipio"), municipio(s.CodigoMunicipio));
        // For proEL the place comes from the nature of the operation, with no2 alone meaning
        // outside the town; the other providers print a town name.
        pa.Set(QStringLiteral("MunicipioIncidencia"), n.NaturezaOperacao == TnfseNaturezaOperacao::no2
                                                          ? QStringLiteral("Fora do Município")
                                                          : QStringLiteral("No Município"));
        pa.Set(QStringLiteral("TipoRecolhimento"), retido ? QStringLiteral("Retido na Fonte") : QStringLiteral("Não Retido"));
    } else {
        pa.Set(QStringLiteral("RegimeEspecialTributacao"), regime);
        pa.Set(QStringLiteral("OptanteSimplesNacional"),
               !n.OptanteSimplesNacionalInformado ? QString()
               : Provedor == P::proAdm ? (optante ? QStringLiteral("Simples Nacinal / MEI") : QStringLiteral("Não Optante"))
                                       : pnfsConversao::SimNaoDescricao(optante ? 0 : 1));
        // For proAdm the municipality field is printed as it stands in the note and the place of
        // incidence comes from its own numeric code. For the rest, both columns show the name
        // found for s.CodigoMunicipio.
        pa.Set(QStringLiteral("CodigoMunicipio"), Provedor == P::proAdm ? s.CodigoMunicipio : municipio(s.CodigoMunicipio));
        pa.Set(QStringLiteral("MunicipioIncidencia"), Provedor == P::proAdm ? municipio(QString::number(s.MunicipioIncidencia))
                                                                            : municipio(s.CodigoMunicipio));
        pa.Set(QStringLiteral("TipoRecolhimento"), n.TipoRecolhimento);
    }
    pa.Set(QStringLiteral("OutrasInformacoes"), n.OutrasInformacoes);
    pa.Set(QStringLiteral("InformacoesComplementares"), n.InformacoesComplementares);
    pa.Set(QStringLiteral("CodigoObra"), n.ConstrucaoCivil.CodigoObra);
    pa.Set(QStringLiteral("Art"), n.ConstrucaoCivil.Art);
    ColunasLogos(pa, PrestLogo, Logo, ExpandeLogoMarca);
    pa.Set(QStringLiteral("Nome_Prefeitura"), Prefeitura);
    QString mensagem;
    if (n.Cancelada == TnfseSimNao::snSim)
        mensagem = Provedor == P::proEL ? QStringLiteral("CANCELADA") : QStringLiteral("NFSe CANCELADA");
    // Appended to a cancellation text, not put in its place: a cancelled test note reads "NFSe
    // CANCELADA", a line break, then the test warning. For a test note that is not cancelled the
    // text begins with the line break, which the outer trimmed() removes.
    if (n.Producao == TnfseSimNao::snNao)
        mensagem = QString(mensagem.trimmed() + QStringLiteral("\r\nAMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")).trimmed();
    pa.Set(QStringLiteral("Mensagem0"), mensagem);
    pa.Set(QStringLiteral("Sistema"), Sistema.isEmpty() ? QStringLiteral("Projeto ZUDa - KIV") : Sistema);
    pa.Set(QStringLiteral("Usuario"), Usuario);
    pa.Set(QStringLiteral("Site"), Site);
    pa.Set(QStringLiteral("NaturezaOperacao"), pnfsConversao::NaturezaOperacaoDescricao(n.NaturezaOperacao, P::proNenhum));
    // SimNaoDescricao is given 0 for yes and 1 for no, the reverse of a bool, so passing the
    // comparison directly would swap the two answers.
    pa.Set(QStringLiteral("IncentivadorCultural"),
           pnfsConversao::SimNaoDescricao(n.IncentivadorCultural == TnfseSimNao::snSim ? 0 : 1));
    pa.Set(QStringLiteral("ValorCredito"), QVariant::fromValue(n.ValorCredito));

    ColunasTransportadora(T(QStringLiteral("Transportadora")), n.Transportadora);
}

// Returns the template's path, or an empty string when none is found; PrepararUm turns the empty
// result into an exception that names FastFile.
QString TZUDaNFSeDANFSeFR::ArquivoDoModelo() const
{
    const QString f = FastFile.trimmed();
    // An absolute path is final: if the file is missing, no other folder is tried. A relative one
    // is accepted here when it exists from the current folder.
    if (QFileInfo(f).isAbsolute() || QFile::exists(f))
        return QFile::exists(f) ? f : QString();
    // A relative name is the program's own template (or a shop's copy of it), whatever folder the
    // program was started from.
    try {
        platform::report::TemplateLocator onde(TConfiguracoes::PastaDoPrograma());
        const QString nome = QFileInfo(f).fileName();
        // Only the file name is kept for the customised copy, so "modelos/nota.fr3" is offered as
        // "relatorios/personalizados/nota.fr3", with the original relative path as the second
        // choice.
        const QString achado = onde.choose(QStringLiteral("relatorios/personalizados/") + nome, f);
        return achado;
    } catch (const std::exception&) {
        // A failed search is reported like a missing file, so callers have one case to handle.
        return {};
    }
}

void TZUDaNFSeDANFSeFR::PrepararUm(const TNFSe& nota)
{
    CarregarDadosNFSe(nota);
    const QString f = FastFile.trimmed();
    Report r = [&] {
        // FastFile may hold the template's text itself: anything that does not end in .FR3, in
        // upper or lower case, is parsed as such. A file name with another ending would therefore
        // be read as template text and not opened.
        if (!f.toUpper().endsWith(QLatin1String(".FR3")))
            return Report(ReportTemplate::parse(FastFile));
        const QString arquivo = ArquivoDoModelo();
        if (arquivo.isEmpty())
            throw EZUDaNFSeDANFSeFR(QStringLiteral("Caminho do arquivo de impressão do DANFSe \"%1\" inválido.").arg(FastFile));
        return Report::fromFile(arquivo);
    }();
    // The report gets its own copy of the tables, because FTabelas is cleared for the next note
    // while this report stays in the book. FCopias holds the copies for as long as FLivro holds
    // the pages.
    std::unique_ptr<TabelasDANFSe::Copia> copia = FTabelas.CopiarPara(r);
    // These objects follow ImprimeCanhoto; for proEL they keep the visibility the template gives
    // them. The hasObject test allows templates that lack some of them.
    if (Provedor != TnfseProvedor::proEL)
        for (const char* nome : {"Memo23", "Memo75", "Memo77", "Memo68", "Memo73"})
            if (r.hasObject(QLatin1String(nome)))
                r.setVisible(QLatin1String(nome), ImprimeCanhoto);
    QMarginsF m;
    // Negative margins count as 0, so a setting of -5 gives no margin on that side.
    m.setTop(MargemSuperior > 0 ? MargemSuperior : 0);
    m.setBottom(MargemInferior > 0 ? MargemInferior : 0);
    m.setLeft(MargemEsquerda > 0 ? MargemEsquerda : 0);
    m.setRight(MargemDireita > 0 ? MargemDireita : 0);
    r.setMargins(m);
    // Comes after the tables, the visibility and the margins, since the pages are laid out from
    // what has been set by then.
    r.prepare();
    FLivro.append(std::move(r));
    FCopias.push_back(std::move(copia));
}

// Builds the book for the given note alone or, with a null pointer, for every note of the linked
// component, in list order. False means there are no pages, as with an empty list.
bool TZUDaNFSeDANFSeFR::PrepararRelatorio(const TNFSe* NFSe)
{
    // Emptied before the checks, so a call that raises at one of them leaves no pages of an
    // earlier document. If a later note fails, the ones already prepared remain in FLivro until
    // the next call.
    FLivro.clear();
    FCopias.clear();
    if (FastFile.trimmed().isEmpty())
        throw EZUDaNFSeDANFSeFR(QStringLiteral("Caminho do arquivo de impressão do DANFSe não assinalado."));
    if (NFSe) {
        PrepararUm(*NFSe);
    } else {
        if (!ZUDaNFSe())
            throw EZUDaNFSeDANFSeFR(QStringLiteral("Propriedade ZUDaNFSe não assinalada."));
        TNotasFiscais& notas = ZUDaNFSe()->NotasFiscais();
        for (int i = 0; i < notas.Count(); ++i)
            PrepararUm(notas.Items(i).NFSe());
    }
    return FLivro.pageCount() > 0;
}

void TZUDaNFSeDANFSeFR::ImprimirDANFSe(const TNFSe* NFSe)
{
    if (!PrepararRelatorio(NFSe))
        return;
    // The preview needs both the setting and its handler; with MostraPreview on but no
    // previsualizar, the book goes to the printer. With neither handler set, nothing happens and
    // nothing is raised.
    if (MostraPreview && Saida.previsualizar)
        Saida.previsualizar(FLivro, QStringLiteral("DANFSe"));
    else if (Saida.imprimir)
        Saida.imprimir(FLivro, Impressora, NumCopias(), MostraSetup);
}

void TZUDaNFSeDANFSeFR::ImprimirDANFSePDF(const TNFSe* NFSe)
{
    if (!PrepararRelatorio(NFSe))
        return;
    if (!NFSe && !ZUDaNFSe())
        return;
    platform::report::PdfOptions o;
    o.title = QStringLiteral("DANFSe");
    o.author = Sistema;
    o.creator = Sistema;
    o.background = false;
    o.subject = QStringLiteral("Nota Fiscal de Serviço Eletrônica");
    const auto exportar = [&](const TNFSe& nota) {
        // A name set by the caller wins. Otherwise it is the component's identifier for the note
        // or, without a component, the note number made fit for a file name, followed by
        // "-nfse.pdf": number 123 gives 123-nfse.pdf.
        QString nome = NomeDocumento().trimmed();
        if (nome.isEmpty())
            nome = (ZUDaNFSe() ? ZUDaNFSe()->GetNumID(&nota) : platform::safeFileName(nota.Numero)) + QStringLiteral("-nfse.pdf");
        const QString arquivo = CaminhoPdf(PathPDF(), nome);
        platform::report::exportPdf(FLivro, arquivo, o);
        // Stored only after the export has returned, so if exportPdf raises, the previous path
        // remains. After several notes it holds the last one.
        m_arquivoPDF = arquivo;
    };
    if (NFSe) {
        exportar(*NFSe);
        return;
    }
    TNotasFiscais& notas = ZUDaNFSe()->NotasFiscais();
    for (int i = 0; i < notas.Count(); ++i)
        exportar(notas.Items(i).NFSe());
}

// The pointer refers to the member FLivro: the printer keeps ownership, and the next call that
// prepares anything replaces the contents. An empty FastFile gives null here, where
// PrepararRelatorio would raise, but a missing component or template still raises.
platform::report::ReportDocument* TZUDaNFSeDANFSeFR::PreparedReport()
{
    if (FastFile.trimmed().isEmpty())
        return nullptr;
    return PrepararRelatorio(nullptr) ? &FLivro : nullptr;
}

} // namespace kiv::fiscal::nfselegado
