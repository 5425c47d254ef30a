/*
 * Turns a note, an event or a number-voiding result into named in-memory tables, binds them to a
 * template and yields pages that are shown, printed or exported as PDF. A request runs in fixed
 * steps: a Prepare method loads the template, picks the data, fills the tables and appends the
 * finished report to FLivro, which Mostra or ExportaPdf then takes. NFe, Evento and Inutilizacao
 * point to the current data and must be set before the loaders that read them. Reports read copies
 * of the tables, so one set of tables serves note after note.
 */
#include "fiscal/nfe/danfe/TZUDaNFeFRClass.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfe/NFeDescricoes.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEClass.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/text/Parts.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace kiv::fiscal::nfe {

using namespace platform::report;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kPortalNFe = QStringLiteral("www.nfe.fazenda.gov.br/portal");

// Gives finished text for the T columns. Rates such as pICMS pass through the same two-decimal
// mask as amounts, while R columns receive the Decimal itself.
QString money(const Decimal& x) { return TZUDaDFeReport::FormatarComMascara(x, QStringLiteral(",0.00")); }
QString data(const QDateTime& dt) { return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString dataHora(const QDateTime& dt) { return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString(); }
QString hora(const QDateTime& dt) { return dt.toString(QStringLiteral("HH:mm:ss")); }

// Decides on the cancellation message. The protocol label in CarregaParametros tests its own list
// of codes, so a new code has to be considered in both places.
bool cancelada(int cStat) { return cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155; }
bool denegada(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

const char* const kDefinicoes[][2] = {
    {"Identificacao",
     "Id:T44,Versao:R,Chave:T60,cUF:T2,cNF:T9,NatOp:T60,IndPag:T1,Mod_:T2,Serie:T3,NNF:T11,DEmi:T19,DSaiEnt:T10,"
     "TpNF:T1,CMunFG:T7,TpImp:T1,TpEmis:T1,CDV:T1,TpAmb:T1,FinNFe:T1,ProcEmi:T1,VerProc:T6,HoraSaida:T10,"
     "MensagemFiscal:T200,URL:T1000,xPed:T20"},
    {"Emitente",
     "CNPJ:T18,XNome:T60,XFant:T60,XLgr:T60,Nro:T60,XCpl:T60,XBairro:T60,CMun:T7,XMun:T60,UF:T2,CEP:T9,CPais:T4,"
     "XPais:T60,Fone:T17,IE:T15,IM:T15,IEST:T15,CRT:T1,DESCR_CST:T30,DADOS_ENDERECO:T1000"},
    {"Destinatario",
     "CNPJCPF:T20,XNome:T60,XLgr:T60,Nro:T60,XCpl:T60,XBairro:T60,CMun:T7,XMun:T60,UF:T2,CEP:T9,CPais:T4,XPais:T60,"
     "Fone:T17,IE:T18,Consumidor:T400"},
    {"DadosProdutos",
     "CProd:T60,cEAN:T60,XProd:T120,infAdProd:T1000,NCM:T9,EXTIPI:T8,genero:T8,CFOP:T4,UCom:T6,QCom:R,VUnCom:R,"
     "VProd:T18,cEANTrib:T60,UTrib:T6,QTrib:R,vUnTrib:R,vFrete:T18,vOutro:T18,vSeg:T18,vDesc:T18,ORIGEM:T1,CST:T3,"
     "vBC:T18,pICMS:T18,vICMS:T18,vIPI:T18,vIPIDevol:T18,pIPI:T18,VTotTrib:T18,ChaveNFe:T50,vISSQN:T18,"
     "vBcISSQN:T18,vBcST:T18,pMVAST:T18,pICMSST:T18,vICMSST:T18,DescricaoProduto:T10000,Unidade:T14,"
     "Quantidade:T50,ValorUnitario:T50,ValorLiquido:T18,ValorAcrescimos:T18,ValorDescontos:T18,xPed:T15,"
     "nItemPed:T6"},
    {"Parametros",
     "poscanhoto:T1,ResumoCanhoto:T200,Mensagem0:T60,Imagem:T256,Sistema:T300,Usuario:T60,Site:T60,Email:T60,"
     "Desconto:T60,TotalLiquido:T60,ChaveAcesso_Descricao:T90,Contingencia_ID:T36,Contingencia_Descricao:T60,"
     "Contingencia_Valor:T60,LinhasPorPagina:I,LogoExpandido:T1,DESCR_CST:T30,ConsultaAutenticidade:T300,"
     "sDisplayFormat:T25,iFormato:I,Casas_qCom:I,Casas_vUnCom:I,Mask_qCom:T30,Mask_vUnCom:T30,LogoCarregado:L,"
     "QrCodeCarregado:G,QrCodeLateral:T1,ImprimeEm1Linha:T1,ImprimeEmDuasLinhas:T1,DescricaoViaEstabelec:T30,"
     "QtdeItens:I,ExpandirDadosAdicionaisAuto:T1,ImprimeDescAcrescItem:I,nProt:T30,dhRecbto:D,"
     "poscanhotolayout:T1,ExibeICMSDesoneradoComoDesconto:B"},
    {"Duplicatas", "NDup:T60,DVenc:T10,VDup:R,ChaveNFe:T50"},
    {"CalculoImposto",
     "VBC:R,VICMS:R,VBCST:R,VST:R,VProd:R,VFrete:R,VSeg:R,VDesc:R,vICMSDeson:R,VII:R,VIPI:R,VPIS:R,VCOFINS:R,"
     "VOutro:R,VNF:R,VTotTrib:R,VTribPerc:R,VTribFonte:T100,vTotPago:R,vTroco:R,ValorApagar:R,VFCP:R,VFCPST:R,"
     "VFCPSTRet:R,VIPIDevol:R"},
    {"Transportador", "ModFrete:T20,CNPJCPF:T18,XNome:T60,IE:T15,XEnder:T60,XMun:T60,UF:T2"},
    {"Veiculo", "PLACA:T8,UF:T2,RNTC:T20"},
    {"Volumes", "QVol:R,Esp:T60,Marca:T60,NVol:T60,PesoL:R,PesoB:R"},
    {"Eventos", ""},
    {"ISSQN", "vSERV:R,vBC:R,vISS:R,vDescIncond:R,vISSRet:R"},
    {"Fatura", "iForma:I,Pagamento:T20,nFat:T60,vOrig:R,vDesc:R,vLiq:R"},
    {"LocalRetirada",
     "CNPJ:T18,XLgr:T60,Nro:T60,XCpl:T60,XBairro:T60,CMun:T7,XMun:T60,UF:T2,XNome:T60,CEP:T9,CPais:T4,XPais:T60,"
     "Fone:T17,IE:T15"},
    {"LocalEntrega",
     "CNPJ:T18,XLgr:T60,Nro:T60,XCpl:T60,XBairro:T60,CMun:T7,XMun:T60,UF:T2,XNome:T60,CEP:T9,CPais:T4,XPais:T60,"
     "Fone:T17,IE:T15"},
    {"InformacoesAdicionais", "OBS:T6900,LinhasOBS:I,MensagemSEFAZ:T200"},
    {"Pagamento", "tPag:T50,vPag:R,vTroco:R,CNPJ:T50,tBand:T50,cAut:T20"},
    {"Inutilizacao", ""},
};

const char* const kDefinicaoEventos =
    "DescricaoTipoEvento:T150,Modelo:T2,Serie:T3,Numero:T9,MesAno:T5,Barras:T44,ChaveAcesso:T60,cOrgao:I,"
    "tpAmb:T100,dhEvento:D,TipoEvento:T6,DescEvento:T100,nSeqEvento:I,versaoEvento:T10,cStat:I,xMotivo:T100,"
    "nProt:T20,dhRegEvento:D,xJust:L,xCondUso:L,xCorrecao:L";
const char* const kDefinicaoInutilizacao =
    "ID:T44,CNPJ:T20,nProt:T20,Modelo:I,Serie:I,Ano:I,nNFIni:I,nNFFin:I,xJust:T50,versao:T20,TpAmb:T32,"
    "verAplic:T20,cStat:I,xMotivo:T50,cUF:T2,dhRecbto:D";

// Ids and keys that name files: letters and digits only.
bool nomeSeguro(const QString& s)
{
    // At least one character is needed, so an empty id fails as well.
    static const QRegularExpression re(QStringLiteral("^[0-9A-Za-z]{1,60}$"));
    return re.match(s).hasMatch();
}

// The display text of an event type: where it differs from the text sent to the authority, the table below;
// otherwise that text, and "Não Definido" for a type without one.
QString DescricaoTipoEvento(const TInfEvento& inf)
{
    using T = TZUDaTipoEvento;
    // A type found here wins over the event's own text, even where the entry itself reads "Não
    // Definido".
    static const QList<std::pair<T, const char*>> proprios = {
        {T::teCCe, "CARTA DE CORREÇÃO ELETRÔNICA"},
        {T::teCancelamento, "CANCELAMENTO DE NF-e"},
        {T::teManifDestConfirmacao, "CONFIRMAÇÃO DA OPERAÇÃO"},
        {T::teManifDestCiencia, "CIÊNCIA DA OPERAÇÃO"},
        {T::teManifDestDesconhecimento, "DESCONHECIMENTO DA OPERAÇÃO"},
        {T::teManifDestOperNaoRealizada, "OPERAÇÃO NÃO REALIZADA"},
        {T::teEncerramento, "ENCERRAMENTO"},
        {T::teEPEC, "EPEC"},
        {T::teInclusaoCondutor, "INCLUSAO CONDUTOR"},
        {T::teMultiModal, "REGISTRO MULTIMODAL"},
        {T::teRegistroPassagem, "REGISTRO DE PASSAGEM"},
        {T::teRegistroPassagemBRId, "REGISTRO DE PASSAGEM BRId"},
        {T::teEPECNFe, "EPEC"},
        {T::teRegistroPassagemNFe, "REGISTRO DE PASSAGEM NF-e"},
        {T::teCancGenerico, "Evento de Cancelamento"},
        {T::teAtualizacaoDataPrevisaoEntrega, "Não Definido"},
    };
    for (const auto& [tipo, texto] : proprios)
        if (tipo == inf.tpEvento)
            return QString::fromUtf8(texto);
    const QString desc = inf.DescEvento();
    return desc.isEmpty() ? QStringLiteral("Não Definido") : desc;
}

// The justification box: the authorised actor for an interested-actor event, the reason of a failed delivery.
QString JustificativaEvento(const TInfEvento& inf)
{
    const TDetEvento& d = inf.detEvento;
    // Shows the first authorised party and no further one. A number shorter than 14 characters is
    // labelled CPF, so 11 digits get "CPF: " and 14 get "CNPJ: "; with no party the label is
    // "CNPJ: " with nothing after it.
    if (inf.tpEvento == TZUDaTipoEvento::teAtorInteressadoNFe) {
        const QString doc = d.autXML.isEmpty() ? QString() : d.autXML.first().CNPJCPF;
        QString texto = (!doc.isEmpty() && doc.size() < 14 ? QStringLiteral("CPF: ") : QStringLiteral("CNPJ: ")) + doc;
        if (d.tpAutorizacao != TAutorizacao::taNaoInformar)
            texto += QStringLiteral(" - Tipo Autorização: ") + AutorizacaoToStr(d.tpAutorizacao);
        return texto;
    }
    if (inf.tpEvento == TZUDaTipoEvento::teInsucessoEntregaNFe)
        return d.xJustMotivo;
    return d.xJust;
}

QString ambienteTexto(TZUDaTipoAmbiente a)
{
    // Whatever is not production gets the no-fiscal-value text, so an unexpected value is not
    // shown as production.
    return a == TZUDaTipoAmbiente::taProducao ? QStringLiteral("PRODUÇÃO")
                                              : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

// Only the parts the note has: an emitter without an address printed ", - - - SP - CEP: 00000-000".
QString dadosEndereco(const QStringList& rua, QStringList local, const QString& fone, const QStringList& contatos)
{
    // The postcode must be the last entry, and local must not be empty. The prefix goes on before
    // joining and just to a filled entry, since a bare "CEP: " would no longer count as empty and
    // would be printed. Street "A", number "10", then "B", "SP" and "00000-001" give "A, 10 - B -
    // SP - CEP: 00000-001".
    if (!local.last().isEmpty())
        local.last().prepend(QStringLiteral("CEP: "));
    local.prepend(platform::joinFilled(rua, QStringLiteral(", ")));
    QStringList linhas {platform::joinFilled(local, QStringLiteral(" - "))};
    if (!fone.isEmpty())
        linhas << QStringLiteral(" Fone: ") + fone;
    return platform::joinFilled(linhas + contatos, QStringLiteral("\r"));
}

} // namespace

// ---- contingency key -----------------------------------------------------------------------

QString GerarChaveContingencia(const TNFe& FNFe) { return TZUDaNFe::GerarChaveContingencia(FNFe); }

// Makes a municipality name plain upper case: the listed accented letters become their base
// letter, ASCII punctuation other than apostrophe and hyphen is dropped, and remaining non-ASCII
// characters turn into a space. "Mogi-Guaçu (SP)" becomes "MOGI-GUACU SP".
QString TrataAcentos(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        auto em = [&](std::u16string_view s) { return s.find(u) != std::u16string_view::npos; };
        if (u == u'Y' || em(u"Ýýÿ"))
            r += u'Y';
        else if (em(u"ÀÁÂÃÄÅàáâãäå"))
            r += u'A';
        else if (em(u"Çç"))
            r += u'C';
        else if (em(u"ÈÉÊËèéêë"))
            r += u'E';
        else if (em(u"ÌÍÎÏìíîï"))
            r += u'I';
        else if (em(u"Ññ"))
            r += u'N';
        else if (em(u"ÒÓÔÕÖòóôõö"))
            r += u'O';
        else if (em(u"ÙÚÛÜùúûü"))
            r += u'U';
        else if (u < 128) {
            if (u == u' ' || u == u'\'' || u == u'-' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
                || (u >= u'a' && u <= u'z'))
                r += c.toUpper();
        } else {
            r += u' ';
        }
    }
    return r;
}

// ---- the engine ----------------------------------------------------------------------------

TZUDaNFeFRClass::TZUDaNFeFRClass(TZUDaDFeDANFeReport* AOwner) : FOwner(AOwner)
{
    // The one check on the owner: the rest of the class uses FOwner without testing it.
    if (!AOwner)
        throw EZUDaNFeException(QStringLiteral("AOwner deve ser do tipo TZUDaDFeDANFeReport"));
    PastaModelos = QCoreApplication::applicationDirPath();
    // What the preview's own export writes; the program's export names its document instead.
    FLivro.setSubject(QStringLiteral("Exportando DANFE para PDF"));
    // FPorNome holds plain pointers to tables owned by FTabelas. They stay valid while the list
    // grows because each table sits in its own allocation. Keys are lower case, so lookups ignore
    // case.
    for (const auto& d : kDefinicoes) {
        FTabelas.push_back(std::make_unique<TabelaDANFe>(QString::fromLatin1(d[0]), d[1]));
        FPorNome.insert(QString::fromLatin1(d[0]).toLower(), FTabelas.back().get());
    }
}

TZUDaNFeFRClass::~TZUDaNFeFRClass() = default;

// The name must be one from kDefinicoes, in whatever letter case, as the lookup result is
// dereferenced without a test.
TabelaDANFe& TZUDaNFeFRClass::T(const QString& nome) { return *FPorNome.value(nome.toLower()); }
const TabelaDANFe& TZUDaNFeFRClass::Tabela(const QString& nome) const { return *FPorNome.value(nome.toLower()); }

QList<const TabelaDANFe*> TZUDaNFeFRClass::Tabelas() const
{
    QList<const TabelaDANFe*> r;
    for (const auto& t : FTabelas)
        r << t.get();
    return r;
}

// Needs NFe set. Identificacao must come before Destinatario, which reads the model from it to
// decide on the consumer text. Apart from CarregaLocal, the loaders called here clear their own
// table, so a second note does not inherit rows from the first.
void TZUDaNFeFRClass::CarregaDadosNFe()
{
    CarregaParametros();
    CarregaIdentificacao();
    CarregaEmitente();
    CarregaDestinatario();
    CarregaDadosProdutos();
    CarregaCalculoImposto();
    CarregaTransportador();
    CarregaVeiculo();
    CarregaVolumes();
    CarregaDuplicatas();
    CarregaISSQN();
    // Cleared here because CarregaLocal just appends; without this a note with no pick-up address
    // would show the previous note's. The street alone decides whether the address exists.
    T(QStringLiteral("LocalRetirada")).Limpar();
    if (!NFe->Retirada.xLgr.isEmpty())
        CarregaLocal(NFe->Retirada, T(QStringLiteral("LocalRetirada")));
    T(QStringLiteral("LocalEntrega")).Limpar();
    if (!NFe->Entrega.xLgr.isEmpty())
        CarregaLocal(NFe->Entrega, T(QStringLiteral("LocalEntrega")));
    CarregaFatura();
    CarregaPagamento();
    CarregaInformacoesAdicionais();
}

// Messages pile up in Mensagem0, one per line, in call order. The Parametros row must exist. "SEM
// VALOR FISCAL" followed by "NFE CANCELADA" gives two lines with a CRLF between them and none
// before the first.
void TZUDaNFeFRClass::AdicionaMensagem(const QString& texto)
{
    auto& p = T(QStringLiteral("Parametros"));
    const QString atual = p.Get(QStringLiteral("Mensagem0")).toString();
    p.Set(QStringLiteral("Mensagem0"), QString(atual + (atual.isEmpty() ? QString() : kCRLF) + texto).trimmed());
}

// Serves the voiding report as well, which has no note: the note's part sits behind a test of NFe,
// and the owner's settings are loaded in either case. NovoRelatorio later reads the logo and the
// contingency value from this single row.
void TZUDaNFeFRClass::CarregaParametros()
{
    auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner);
    auto* danfce = dynamic_cast<TZUDaNFeDANFCEClass*>(FOwner);
    auto& p = T(QStringLiteral("Parametros"));
    p.Limpar();
    p.Append();
    for (const char* c : {"poscanhoto", "poscanhotolayout", "ResumoCanhoto", "Mensagem0", "Contingencia_ID"})
        p.Set(QString::fromLatin1(c), QString());
    p.Set(QStringLiteral("ConsultaAutenticidade"), QString(QStringLiteral("Consulta de autenticidade no portal nacional da NF-e")
                                                       + u'\r' + kPortalNFe
                                                       + QStringLiteral(" ou no site da Sefaz autorizadora")));
    p.Set(QStringLiteral("ExibeICMSDesoneradoComoDesconto"), FOwner->ExibeICMSDesoneradoComoDesconto);
    if (danfe) {
        p.Set(QStringLiteral("poscanhoto"), QString::number(int(danfe->PosCanhoto)));
        p.Set(QStringLiteral("poscanhotolayout"), QString::number(int(danfe->PosCanhotoLayout)));
    } else if (danfce) {
        p.Set(QStringLiteral("DescricaoViaEstabelec"),
              danfce->ViaConsumidor ? QStringLiteral("Via Consumidor") : QStringLiteral("Via Estabelecimento"));
    }
    // A note without an id gets none of the texts below, nor an item count.
    if (NFe && !NFe->infNFe.ID.isEmpty()) {
        const TNFe& n = *NFe;
        if (danfe && danfe->ExibeResumoCanhoto)
            p.Set(QStringLiteral("ResumoCanhoto"), !danfe->TextoResumoCanhoto.isEmpty()
                                                       ? danfe->TextoResumoCanhoto
                                                       : QStringLiteral("Emissão: ") + data(n.Ide.dEmi)
                                                             + QStringLiteral("  Dest/Reme: ") + n.Dest.xNome
                                                             + QStringLiteral("  Valor Total: ")
                                                             + money(n.Total.ICMSTot.vNF));
        if (n.Ide.tpAmb == TZUDaTipoAmbiente::taHomologacao)
            AdicionaMensagem(QStringLiteral("SEM VALOR FISCAL"));
        // These are independent tests, so messages can add up: a cancelled note from the test
        // environment shows both. Either the status code or the owner's flag is enough for the
        // cancellation.
        if (cancelada(n.procNFe.cStat) || FOwner->Cancelada)
            AdicionaMensagem(QStringLiteral("NFE CANCELADA"));
        if (denegada(n.procNFe.cStat))
            AdicionaMensagem(QStringLiteral("NFe DENEGADA pelo Fisco"));
        // Both sources must be empty: a protocol set on the owner counts as well as the one in the
        // note.
        if (FOwner->Protocolo.isEmpty() && n.procNFe.nProt.isEmpty())
            AdicionaMensagem(QStringLiteral("Sem Autorização de Uso da SEFAZ"));
        if (n.Ide.tpImp == TZUDaTipoImpressao::tiSimplificado)
            AdicionaMensagem(QStringLiteral("EMISSÃO NORMAL"));

        const QString protocolo =
            n.procNFe.nProt + u' ' + (n.procNFe.dhRecbto.isValid() ? dataHora(n.procNFe.dhRecbto) : QString());
        // The emission type decides what fills the contingency box. The first case prints a
        // generated key, the others a protocol or a registration number; normal emission goes
        // through the default.
        switch (n.Ide.tpEmis) {
        case TZUDaTipoEmissao::teContingencia:
        case TZUDaTipoEmissao::teFSDA: {
            const QString id = GerarChaveContingencia(n);
            p.Set(QStringLiteral("Contingencia_ID"), id);
            p.Set(QStringLiteral("ChaveAcesso_Descricao"), QStringLiteral("CHAVE DE ACESSO"));
            p.Set(QStringLiteral("Contingencia_Descricao"), QStringLiteral("DADOS DA NF-E"));
            p.Set(QStringLiteral("Contingencia_Valor"), FormatarChaveAcesso(id));
            p.Set(QStringLiteral("ConsultaAutenticidade"), QString());
            break;
        }
        case TZUDaTipoEmissao::teDPEC:
            if (!n.procNFe.nProt.isEmpty()) {
                p.Set(QStringLiteral("Contingencia_Descricao"), QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
                p.Set(QStringLiteral("Contingencia_Valor"), protocolo);
            } else {
                // Still waiting for a protocol: the owner's Protocolo serves as the registration
                // number, and the value stays unset when that is empty too.
                p.Set(QStringLiteral("Contingencia_Descricao"), QStringLiteral("NÚMERO DE REGISTRO DPEC"));
                if (!FOwner->Protocolo.isEmpty())
                    p.Set(QStringLiteral("Contingencia_Valor"), FOwner->Protocolo);
            }
            break;
        case TZUDaTipoEmissao::teOffLine:
            p.Set(QStringLiteral("Contingencia_Valor"), protocolo);
            p.Set(QStringLiteral("nProt"), n.procNFe.nProt);
            p.Set(QStringLiteral("dhRecbto"), n.procNFe.dhRecbto);
            break;
        default: {
            p.Set(QStringLiteral("ChaveAcesso_Descricao"), QStringLiteral("CHAVE DE ACESSO"));
            p.Set(QStringLiteral("Contingencia_ID"), QString());
            const int s = n.procNFe.cStat;
            // The owner's flag or a cancellation code wins over denial, and denial over the plain
            // authorisation label.
            if (FOwner->Cancelada || s == 101 || s == 151 || s == 155)
                p.Set(QStringLiteral("Contingencia_Descricao"), QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"));
            else if (denegada(s))
                p.Set(QStringLiteral("Contingencia_Descricao"), QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"));
            else
                p.Set(QStringLiteral("Contingencia_Descricao"), QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
            // A protocol set on the owner replaces the note's, which is used just when the owner
            // has none.
            if (FOwner->Protocolo.isEmpty()) {
                if (n.procNFe.nProt.isEmpty()) {
                    p.Set(QStringLiteral("Contingencia_Valor"), QStringLiteral("NFe sem Autorização de Uso da SEFAZ"));
                } else {
                    p.Set(QStringLiteral("Contingencia_Valor"), protocolo);
                    p.Set(QStringLiteral("nProt"), n.procNFe.nProt);
                    p.Set(QStringLiteral("dhRecbto"), n.procNFe.dhRecbto);
                }
            } else {
                const QString& prot = FOwner->Protocolo;
                p.Set(QStringLiteral("Contingencia_Valor"), prot);
                // Splits the owner's text at the first hyphen: "123 - " followed by a date and
                // time gives nProt "123" and the rest as dhRecbto. The rest must match dd/MM/yyyy
                // HH:mm:ss, else the date is invalid. Without a hyphen the whole text is the
                // number and the date is null.
                const qsizetype traco = prot.indexOf(u'-');
                if (traco >= 0) {
                    p.Set(QStringLiteral("nProt"), prot.left(traco).trimmed());
                    p.Set(QStringLiteral("dhRecbto"), QDateTime::fromString(prot.mid(traco + 1).trimmed(),
                                                                            QStringLiteral("dd/MM/yyyy HH:mm:ss")));
                } else {
                    p.Set(QStringLiteral("nProt"), prot.trimmed());
                    p.Set(QStringLiteral("dhRecbto"), QVariant());
                }
            }
            break;
        }
        }
        p.Set(QStringLiteral("QtdeItens"), int(n.Det.size()));
    }
    // The watermark text goes after the status messages, separated by a break when there are some.
    // It is added outside the note's block, so it also reaches a report that has no note.
    QString m0 = p.Get(QStringLiteral("Mensagem0")).toString();
    if (!m0.isEmpty())
        m0 += QStringLiteral("\n\r");
    if (auto* fr = dynamic_cast<TZUDaNFeDANFEFR*>(FOwner))
        m0 += fr->MarcaDaguaMSG;
    p.Set(QStringLiteral("Mensagem0"), m0);
    p.Set(QStringLiteral("LogoExpandido"), FOwner->ExpandeLogoMarca ? QStringLiteral("1") : QStringLiteral("0"));
    p.Set(QStringLiteral("Sistema"), FOwner->Sistema.isEmpty() ? QStringLiteral("Projeto ZUDa - KIV") : FOwner->Sistema);
    p.Set(QStringLiteral("Usuario"), FOwner->Usuario.isEmpty() ? QString() : QStringLiteral(" - ") + FOwner->Usuario);
    p.Set(QStringLiteral("Site"), FOwner->Site);
    p.Set(QStringLiteral("Email"), FOwner->Email);
    p.Set(QStringLiteral("Desconto"),
          danfe && danfe->ImprimeDescPorPercentual ? QStringLiteral("%") : QStringLiteral("VALOR"));
    p.Set(QStringLiteral("TotalLiquido"), FOwner->ImprimeTotalLiquido ? QStringLiteral("LÍQUIDO") : QStringLiteral("TOTAL"));
    p.Set(QStringLiteral("LinhasPorPagina"), 0);
    p.Set(QStringLiteral("ExpandirDadosAdicionaisAuto"),
          danfe && danfe->ExpandirDadosAdicionaisAuto ? QStringLiteral("S") : QStringLiteral("N"));
    p.Set(QStringLiteral("sDisplayFormat"), QStringLiteral(",0.%.*d"));
    auto& casas = FOwner->CasasDecimais();
    p.Set(QStringLiteral("iFormato"), int(casas.Formato));
    p.Set(QStringLiteral("Mask_qCom"), casas.MaskqCom);
    p.Set(QStringLiteral("Mask_vUnCom"), casas.MaskvUnCom);
    p.Set(QStringLiteral("Casas_qCom"), casas.qCom());
    p.Set(QStringLiteral("Casas_vUnCom"), casas.vUnCom());
    auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
    if (danfce) {
        p.Set(QStringLiteral("ImprimeEm1Linha"), sn(danfce->ImprimeEmUmaLinha()));
        p.Set(QStringLiteral("ImprimeEmDuasLinhas"), sn(danfce->ImprimeEmDuasLinhas()));
        p.Set(QStringLiteral("QrCodeLateral"), sn(danfce->ImprimeQRCodeLateral));
        p.Set(QStringLiteral("ImprimeDescAcrescItem"), danfce->ImprimeDescAcrescItem ? 1 : 0);
    } else if (danfe) {
        p.Set(QStringLiteral("ImprimeDescAcrescItem"), int(danfe->ImprimeDescAcrescItem));
    }
    // Imagem keeps the setting's text and LogoCarregado the bytes of the file it names. When no
    // such file can be opened, the text itself is stored as bytes. Imagem is still filled then,
    // and NovoRelatorio judges by it whether to show the logo.
    if (!FOwner->Logo.isEmpty()) {
        p.Set(QStringLiteral("Imagem"), FOwner->Logo);
        QFile f(FOwner->Logo);
        if (f.exists() && f.open(QIODevice::ReadOnly))
            p.Set(QStringLiteral("LogoCarregado"), f.readAll());
        else
            p.Set(QStringLiteral("LogoCarregado"), FOwner->Logo.toUtf8());
    }
}

void TZUDaNFeFRClass::CarregaIdentificacao()
{
    const TNFe& n = *NFe;
    auto& t = T(QStringLiteral("Identificacao"));
    t.Limpar();
    t.Append();
    t.Set(QStringLiteral("Id"), RemoverPrefixoChaveAcesso(n.infNFe.ID));
    t.Set(QStringLiteral("Versao"), QVariant::fromValue(Decimal::fromDouble(n.infNFe.Versao, 2)));
    t.Set(QStringLiteral("Chave"), FormatarChaveAcesso(n.infNFe.ID));
    t.Set(QStringLiteral("cUF"), QString::number(n.Ide.cUF));
    t.Set(QStringLiteral("cNF"), QString::number(n.Ide.cNF));
    t.Set(QStringLiteral("Mod_"), QString::number(n.Ide.modelo));
    t.Set(QStringLiteral("Serie"), QString::number(n.Ide.serie));
    t.Set(QStringLiteral("CMunFG"), QString::number(n.Ide.cMunFG));
    t.Set(QStringLiteral("CDV"), QString::number(n.Ide.cDV));
    t.Set(QStringLiteral("NatOp"), n.Ide.natOp);
    t.Set(QStringLiteral("VerProc"), n.Ide.verProc);
    t.Set(QStringLiteral("IndPag"), IndPagToStr(n.Ide.indPag));
    t.Set(QStringLiteral("TpNF"), TipoNFeToCodigo(n.Ide.tpNF));
    t.Set(QStringLiteral("TpImp"), TipoImpressaoToCodigo(n.Ide.tpImp));
    t.Set(QStringLiteral("TpEmis"), TipoEmissaoToCodigo(n.Ide.tpEmis));
    t.Set(QStringLiteral("TpAmb"), TipoAmbienteToCodigo(n.Ide.tpAmb));
    t.Set(QStringLiteral("FinNFe"), FinalidadeNFeToStr(n.Ide.finNFe));
    t.Set(QStringLiteral("ProcEmi"), ProcessoEmissaoToCodigo(n.Ide.procEmi));
    auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner);
    const QString nnf = QString::number(n.Ide.nNF);
    // Formatting of the number follows the page DANFE's setting; another owner gets the plain
    // digits.
    t.Set(QStringLiteral("NNF"), danfe && danfe->FormatarNumeroDocumento ? FormatarNumeroDocumento(nnf) : nnf);
    t.Set(QStringLiteral("DEmi"), n.Ide.modelo == 65 ? dataHora(n.Ide.dEmi) : data(n.Ide.dEmi));
    t.Set(QStringLiteral("DSaiEnt"), data(n.Ide.dSaiEnt));
    // Versao is a double, so it is compared within a small tolerance. Layout 2.00 keeps the exit
    // time in hSaiEnt; for other versions it is read from dSaiEnt.
    const bool v200 = qAbs(n.infNFe.Versao - 2.0) < 1e-9;
    const QDateTime& h = v200 ? n.Ide.hSaiEnt : n.Ide.dSaiEnt;
    // Midnight counts as no time given, so an exit at exactly 00:00:00 prints blank.
    t.Set(QStringLiteral("HoraSaida"), h.isValid() && h.time() != QTime(0, 0) ? hora(h) : QString());
    if (n.Ide.modelo == 65) {
        QString msg;
        // Contingency is no longer announced once the note has a protocol.
        if (n.Ide.tpEmis != TZUDaTipoEmissao::teNormal && n.procNFe.nProt.isEmpty())
            msg = QStringLiteral("EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização");
        // The breaks separate this from the contingency text; when it stands alone, trimmed()
        // below removes them.
        if (n.Ide.tpAmb == TZUDaTipoAmbiente::taHomologacao)
            msg += kCRLF + kCRLF + QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
        t.Set(QStringLiteral("MensagemFiscal"), msg.trimmed());
        // The address carried by the note wins; otherwise the linked component works it out from
        // state, environment and version. Without either, the column is empty.
        QString url = n.infNFeSupl.urlChave;
        if (url.isEmpty() && FOwner->ZUDaNFe())
            url = FOwner->ZUDaNFe()->GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao);
        t.Set(QStringLiteral("URL"), url);
    } else {
        t.Set(QStringLiteral("MensagemFiscal"), QString());
        t.Set(QStringLiteral("URL"), QString());
        t.Set(QStringLiteral("xPed"), n.compra.xPed);
    }
}

void TZUDaNFeFRClass::CarregaEmitente()
{
    const TNFe& n = *NFe;
    const auto& e = n.Emit.EnderEmit;
    auto& t = T(QStringLiteral("Emitente"));
    t.Limpar();
    t.Append();
    t.Set(QStringLiteral("CNPJ"), FormatarCNPJouCPF(n.Emit.CNPJCPF));
    t.Set(QStringLiteral("XNome"), FOwner->ManterNomeImpresso(n.Emit.xNome, n.Emit.xFant));
    t.Set(QStringLiteral("XFant"), n.Emit.xFant);
    t.Set(QStringLiteral("IE"), n.Emit.IE);
    t.Set(QStringLiteral("IM"), n.Emit.IM);
    t.Set(QStringLiteral("IEST"), n.Emit.IEST);
    t.Set(QStringLiteral("XLgr"), e.xLgr);
    t.Set(QStringLiteral("Nro"), e.nro);
    t.Set(QStringLiteral("XCpl"), e.xCpl);
    t.Set(QStringLiteral("XBairro"), e.xBairro);
    t.Set(QStringLiteral("UF"), e.UF);
    t.Set(QStringLiteral("XPais"), e.xPais);
    t.Set(QStringLiteral("CMun"), QString::number(e.cMun));
    t.Set(QStringLiteral("CPais"), QString::number(e.cPais));
    t.Set(QStringLiteral("XMun"), TrataAcentos(e.xMun));
    t.Set(QStringLiteral("CEP"), FormatarCEPNumero(e.CEP));
    t.Set(QStringLiteral("Fone"), FormatarFone(e.fone, QString()));
    t.Set(QStringLiteral("CRT"), CRTToStr(n.Emit.CRT));
    const auto crt = n.Emit.CRT;
    t.Set(QStringLiteral("DESCR_CST"), crt == TpcnCRT::crtSimplesNacional || crt == TpcnCRT::crtMEI
                                           ? QStringLiteral("CSOSN / CST")
                                           : QStringLiteral("CST"));
    // Reads back the columns set above, so the block shows the same formatted values and must be
    // built after them. A CEP of zero means none and is passed as empty text, because its
    // formatted form would be printed.
    auto g = [&](const char* c) { return t.Get(QString::fromLatin1(c)).toString().trimmed(); };
    t.Set(QStringLiteral("DADOS_ENDERECO"),
          dadosEndereco({g("XLgr"), g("Nro"), g("XCpl")}, {g("XBairro"), g("XMun"), g("UF"), e.CEP ? g("CEP") : QString()},
                        g("Fone"), {FOwner->Site.trimmed(), FOwner->Email.trimmed()}));
}


void TZUDaNFeFRClass::CarregaDestinatario()
{
    const TNFe& n = *NFe;
    const auto& e = n.Dest.EnderDest;
    auto& t = T(QStringLiteral("Destinatario"));
    t.Limpar();
    t.Append();
    // A foreign identification replaces the CNPJ or CPF and is printed as it stands.
    t.Set(QStringLiteral("CNPJCPF"),
          !n.Dest.idEstrangeiro.isEmpty() ? n.Dest.idEstrangeiro : FormatarCNPJouCPF(n.Dest.CNPJCPF));
    t.Set(QStringLiteral("IE"), n.Dest.IE);
    t.Set(QStringLiteral("XNome"), n.Dest.xNome);
    t.Set(QStringLiteral("XLgr"), e.xLgr);
    t.Set(QStringLiteral("Nro"), e.nro);
    t.Set(QStringLiteral("XCpl"), e.xCpl);
    t.Set(QStringLiteral("XBairro"), e.xBairro);
    t.Set(QStringLiteral("UF"), e.UF);
    t.Set(QStringLiteral("XPais"), e.xPais);
    t.Set(QStringLiteral("CMun"), QString::number(e.cMun));
    t.Set(QStringLiteral("CPais"), QString::number(e.cPais));
    t.Set(QStringLiteral("XMun"), TrataAcentos(e.xMun));
    t.Set(QStringLiteral("CEP"), FormatarCEPNumero(e.CEP));
    t.Set(QStringLiteral("Fone"), FormatarFone(e.fone, QString()));
    QString consumidor;
    // Relies on Identificacao having been loaded for this same note. Other models leave the
    // consumer text empty.
    if (T(QStringLiteral("Identificacao")).Get(QStringLiteral("Mod_")).toString() == u"65") {
        auto g = [&](const char* c) { return t.Get(QString::fromLatin1(c)).toString().trimmed(); };
        // Tested in this order: foreign id, then no document, then CPF or CNPJ by the raw length,
        // where 11 characters mean CPF. A buyer without a document is shown as unidentified even
        // when a name is present.
        if (!n.Dest.idEstrangeiro.isEmpty())
            consumidor = QStringLiteral("ESTRANGEIRO: ") + g("CNPJCPF") + u' ' + g("XNome");
        else if (g("CNPJCPF").isEmpty())
            consumidor = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
        else
            consumidor = (n.Dest.CNPJCPF.size() == 11 ? QStringLiteral("CONSUMIDOR CPF: ")
                                                        : QStringLiteral("CONSUMIDOR CNPJ: "))
                         + g("CNPJCPF") + u' ' + g("XNome");
        // Address lines are added behind a carriage return, and a line is left out when its
        // deciding field is empty; for the last line that is the municipality, not the district.
        if (!g("XLgr").isEmpty())
            consumidor += u'\r' + g("XLgr") + QStringLiteral(", ") + g("Nro");
        if (!g("XCpl").isEmpty())
            consumidor += u'\r' + g("XCpl");
        if (!g("XMun").isEmpty())
            consumidor += u'\r' + g("XBairro") + QStringLiteral(" - ") + g("XMun") + u'/' + g("UF");
    }
    t.Set(QStringLiteral("Consumidor"), consumidor);
}

void TZUDaNFeFRClass::CarregaDadosProdutos()
{
    auto& par = T(QStringLiteral("Parametros"));
    if (par.rowCount() == 0)
        CarregaParametros();
    auto& t = T(QStringLiteral("DadosProdutos"));
    t.Limpar();
    auto* danfce = dynamic_cast<TZUDaNFeDANFCEClass*>(FOwner);
    // The table is already cleared, so a receipt without items gets no product rows rather than
    // those of the previous note.
    if (danfce && !danfce->ImprimeItens)
        return;
    auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner);
    const TNFe& n = *NFe;
    // The owner's marker for a line break inside a field; in the product name it becomes a
    // carriage return.
    const QString marcador = FOwner->CaractereQuebraDeLinha();
    // One row per item, in the note's order. Owner methods that need more than single values
    // receive the whole note together with this zero-based index.
    for (int i = 0; i < n.Det.size(); ++i) {
        const auto& det = n.Det.at(i);
        const auto& p = det.Prod;
        const auto& imp = det.Imposto;
        t.Append();
        t.Set(QStringLiteral("ChaveNFe"), n.infNFe.ID);
        t.Set(QStringLiteral("CProd"), FOwner->ManterCodigo(p.cEAN, p.cProd));
        t.Set(QStringLiteral("cEAN"), p.cEAN);
        t.Set(QStringLiteral("NCM"), p.NCM);
        t.Set(QStringLiteral("EXTIPI"), p.EXTIPI);
        t.Set(QStringLiteral("CFOP"), p.CFOP);
        t.Set(QStringLiteral("cEANTrib"), p.cEANTrib);
        t.Set(QStringLiteral("UTrib"), p.uTrib);
        t.Set(QStringLiteral("xPed"), p.xPed);
        t.Set(QStringLiteral("nItemPed"), p.nItemPed);
        t.Set(QStringLiteral("UCom"), p.uCom);
        t.Set(QStringLiteral("XProd"), QString(p.xProd).replace(marcador, QStringLiteral("\r")));
        t.Set(QStringLiteral("VProd"), FOwner->ManterVprod(p.vProd, p.vDesc));
        t.Set(QStringLiteral("VTotTrib"), FOwner->ManterdvTotTrib(imp.vTotTrib));
        t.Set(QStringLiteral("infAdProd"), FOwner->ManterinfAdProd(n, i));
        t.Set(QStringLiteral("DescricaoProduto"), FOwner->ManterXProd(n, i));
        t.Set(QStringLiteral("genero"), QString());
        t.Set(QStringLiteral("QCom"), QVariant::fromValue(p.qCom));
        t.Set(QStringLiteral("VUnCom"), QVariant::fromValue(p.vUnCom));
        t.Set(QStringLiteral("QTrib"), QVariant::fromValue(p.qTrib));
        t.Set(QStringLiteral("vUnTrib"), QVariant::fromValue(p.vUnTrib));
        t.Set(QStringLiteral("vFrete"), money(p.vFrete));
        t.Set(QStringLiteral("vSeg"), money(p.vSeg));
        t.Set(QStringLiteral("vOutro"), money(p.vOutro));
        // Shared by three paths: the commercial setting, the joined setting when both units match,
        // and an owner that is not a page DANFE.
        const auto comercial = [&] {
            t.Set(QStringLiteral("Unidade"), p.uCom);
            t.Set(QStringLiteral("Quantidade"), FOwner->FormatarQuantidade(p.qCom, true));
            t.Set(QStringLiteral("ValorUnitario"), FOwner->FormatarValorUnitario(p.vUnCom));
        };
        if (danfe) {
            switch (danfe->ImprimeValor) {
            case TImprimirUnidQtdeValor::iuComercial: comercial(); break;
            case TImprimirUnidQtdeValor::iuTributavel:
                t.Set(QStringLiteral("Unidade"), p.uTrib);
                t.Set(QStringLiteral("Quantidade"), FOwner->FormatarQuantidade(p.qTrib, true));
                t.Set(QStringLiteral("ValorUnitario"), FOwner->FormatarValorUnitario(p.vUnTrib));
                break;
            case TImprimirUnidQtdeValor::iuComercialETributavel:
                // Equal units would print the same unit twice, so the joined form is kept for
                // items whose units differ.
                if (p.uCom != p.uTrib) {
                    t.Set(QStringLiteral("Unidade"), FOwner->ManterUnidades(p.uCom, p.uTrib));
                    t.Set(QStringLiteral("Quantidade"), FOwner->ManterQuantidades(p.qCom, p.qTrib));
                    t.Set(QStringLiteral("ValorUnitario"), FOwner->ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
                } else {
                    comercial();
                }
                break;
            }
            t.Set(QStringLiteral("vDesc"), money(danfe->ManterVDesc(p.vDesc, p.vUnCom, p.qCom)));
        } else {
            comercial();
            t.Set(QStringLiteral("vDesc"), money(p.vDesc));
        }
        t.Set(QStringLiteral("ORIGEM"), OrigemMercadoriaToCodigo(imp.ICMS.orig));
        t.Set(QStringLiteral("CST"), FOwner->ManterCst(n.Emit.CRT, imp.ICMS.CSOSN, imp.ICMS.CST));
        t.Set(QStringLiteral("vBC"), money(imp.ICMS.vBC));
        t.Set(QStringLiteral("pICMS"), money(imp.ICMS.pICMS));
        t.Set(QStringLiteral("vICMS"), money(imp.ICMS.vICMS));
        t.Set(QStringLiteral("vBcST"), money(imp.ICMS.vBCST));
        t.Set(QStringLiteral("pMVAST"), money(imp.ICMS.pMVAST));
        t.Set(QStringLiteral("pICMSST"), money(imp.ICMS.pICMSST));
        t.Set(QStringLiteral("vICMSST"), money(imp.ICMS.vICMSST));
        t.Set(QStringLiteral("vIPI"), money(imp.IPI.vIPI));
        t.Set(QStringLiteral("pIPI"), money(imp.IPI.pIPI));
        t.Set(QStringLiteral("vIPIDevol"), money(det.vIPIDevol));
        t.Set(QStringLiteral("vISSQN"), money(imp.ISSQN.vISSQN));
        t.Set(QStringLiteral("vBcISSQN"), money(imp.ISSQN.vBC));
        t.Set(QStringLiteral("ValorDescontos"), money(FOwner->CalcularValorDescontoItem(n, i)));
        t.Set(QStringLiteral("ValorLiquido"), money(FOwner->CalcularValorLiquidoItem(n, i)));
        // Other costs, freight and insurance together: 2.00, 5.00 and 1.00 give 8.00.
        t.Set(QStringLiteral("ValorAcrescimos"), money(p.vOutro + p.vFrete + p.vSeg));
    }
}

// The note's own change wins; zero there falls back to the receipt's vTroco, and for another owner
// the result is then zero. The totals and the payment table both use this method, so they show the
// same amount.
Decimal TZUDaNFeFRClass::Troco() const
{
    Decimal troco = NFe->pag.vTroco;
    if (troco.isZero())
        if (auto* danfce = dynamic_cast<TZUDaNFeDANFCEClass*>(FOwner))
            troco = danfce->vTroco;
    return troco;
}

void TZUDaNFeFRClass::CarregaCalculoImposto()
{
    const TNFe& n = *NFe;
    const auto& tot = n.Total.ICMSTot;
    auto& t = T(QStringLiteral("CalculoImposto"));
    t.Limpar();
    t.Append();
    // Column name and source stand side by side, so adding a total takes one entry here and one in
    // kDefinicoes. The pointers refer into the current note and are read in the loop right below.
    const std::pair<const char*, const Decimal*> campos[] = {
        {"VBC", &tot.vBC},     {"VICMS", &tot.vICMS},         {"VBCST", &tot.vBCST},   {"VST", &tot.vST},
        {"VProd", &tot.vProd}, {"VFrete", &tot.vFrete},       {"VSeg", &tot.vSeg},     {"VDesc", &tot.vDesc},
        {"vICMSDeson", &tot.vICMSDeson}, {"VII", &tot.vII},   {"VIPI", &tot.vIPI},     {"VPIS", &tot.vPIS},
        {"VCOFINS", &tot.vCOFINS}, {"VOutro", &tot.vOutro},   {"VNF", &tot.vNF},       {"VFCP", &tot.vFCP},
        {"VFCPST", &tot.vFCPST}, {"VFCPSTRet", &tot.vFCPSTRet}, {"VIPIDevol", &tot.vIPIDevol}};
    for (const auto& [campo, valor] : campos)
        t.Set(QString::fromLatin1(campo), QVariant::fromValue(*valor));
    // Model 65 gets the tax total whatever the setting; for other models the column stays unset
    // unless the setting is trbNormal.
    if (FOwner->ImprimeTributos == TpcnTributos::trbNormal || n.Ide.modelo == 65)
        t.Set(QStringLiteral("VTotTrib"), QVariant::fromValue(tot.vTotTrib));
    t.Set(QStringLiteral("ValorApagar"), QVariant::fromValue(tot.vNF));
    if (auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner))
        t.Set(QStringLiteral("VTribPerc"),
              QVariant::fromValue(danfe->ManterVTribPerc(tot.vTotTrib, tot.vProd, tot.vNF)));
    if (!FOwner->FonteTributos.isEmpty())
        t.Set(QStringLiteral("VTribFonte"), QStringLiteral("(Fonte: ") + FOwner->FonteTributos + u')');
    const Decimal troco = Troco();
    // The amount handed over is taken as the note's total plus the change: 87.50 with 12.50 change
    // gives 100.00. The payments themselves are not added up.
    t.Set(QStringLiteral("vTroco"), QVariant::fromValue(troco));
    t.Set(QStringLiteral("vTotPago"), QVariant::fromValue(tot.vNF + troco));
}

void TZUDaNFeFRClass::CarregaTransportador()
{
    const TNFe& n = *NFe;
    const auto& tr = n.Transp.Transporta;
    auto& t = T(QStringLiteral("Transportador"));
    t.Limpar();
    t.Append();
    bool ok = false;
    t.Set(QStringLiteral("ModFrete"), ModalidadeFreteToDescricao(n.Transp.modFrete, DblToVersaoDF(ok, n.infNFe.Versao)));
    t.Set(QStringLiteral("CNPJCPF"), FormatarCNPJouCPF(tr.CNPJCPF));
    t.Set(QStringLiteral("XNome"), tr.xNome);
    t.Set(QStringLiteral("IE"), tr.IE);
    t.Set(QStringLiteral("XEnder"), tr.xEnder);
    t.Set(QStringLiteral("UF"), tr.UF);
    t.Set(QStringLiteral("XMun"), TrataAcentos(tr.xMun));
}

void TZUDaNFeFRClass::CarregaVeiculo()
{
    const auto& v = NFe->Transp.veicTransp;
    auto& t = T(QStringLiteral("Veiculo"));
    t.Limpar();
    // One row is appended even when the note names no vehicle. Volumes, by contrast, has as many
    // rows as the note has entries.
    t.Append();
    t.Set(QStringLiteral("PLACA"), v.placa);
    t.Set(QStringLiteral("UF"), v.UF);
    t.Set(QStringLiteral("RNTC"), v.RNTC);
}

void TZUDaNFeFRClass::CarregaVolumes()
{
    auto& t = T(QStringLiteral("Volumes"));
    t.Limpar();
    for (const auto& v : NFe->Transp.Vol) {
        t.Append();
        t.Set(QStringLiteral("QVol"), QVariant::fromValue(Decimal(v.qVol)));
        t.Set(QStringLiteral("Esp"), v.esp);
        t.Set(QStringLiteral("Marca"), v.marca);
        t.Set(QStringLiteral("NVol"), v.nVol);
        t.Set(QStringLiteral("PesoL"), QVariant::fromValue(v.pesoL));
        t.Set(QStringLiteral("PesoB"), QVariant::fromValue(v.pesoB));
    }
}

void TZUDaNFeFRClass::CarregaDuplicatas()
{
    auto& t = T(QStringLiteral("Duplicatas"));
    t.Limpar();
    auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner);
    if (!danfe || !danfe->ExibeCampoDuplicata)
        return;
    for (const auto& d : NFe->Cobr.Dup) {
        t.Append();
        t.Set(QStringLiteral("ChaveNFe"), NFe->infNFe.ID);
        t.Set(QStringLiteral("NDup"), d.nDup);
        t.Set(QStringLiteral("DVenc"), data(d.dVenc));
        t.Set(QStringLiteral("VDup"), QVariant::fromValue(d.vDup));
    }
}

void TZUDaNFeFRClass::CarregaISSQN()
{
    const auto& s = NFe->Total.ISSQNtot;
    auto& t = T(QStringLiteral("ISSQN"));
    t.Limpar();
    t.Append();
    t.Set(QStringLiteral("vSERV"), QVariant::fromValue(s.vServ));
    t.Set(QStringLiteral("vBC"), QVariant::fromValue(s.vBC));
    t.Set(QStringLiteral("vISS"), QVariant::fromValue(s.vISS));
    t.Set(QStringLiteral("vDescIncond"), QVariant::fromValue(s.vDescIncond));
    t.Set(QStringLiteral("vISSRet"), QVariant::fromValue(s.vISSRet));
}

// Appends without clearing; the caller clears the table and checks that there is an address.
// Serves both the pick-up and the delivery table, whose definitions have the same columns.
void TZUDaNFeFRClass::CarregaLocal(const TLocal& l, TabelaDANFe& t)
{
    t.Append();
    t.Set(QStringLiteral("CNPJ"), FormatarCNPJouCPF(l.CNPJCPF));
    t.Set(QStringLiteral("XLgr"), l.xLgr);
    t.Set(QStringLiteral("Nro"), l.nro);
    t.Set(QStringLiteral("XCpl"), l.xCpl);
    t.Set(QStringLiteral("XBairro"), l.xBairro);
    t.Set(QStringLiteral("UF"), l.UF);
    t.Set(QStringLiteral("XNome"), l.xNome);
    t.Set(QStringLiteral("XPais"), l.xPais);
    t.Set(QStringLiteral("IE"), l.IE);
    t.Set(QStringLiteral("CMun"), QString::number(l.cMun));
    t.Set(QStringLiteral("XMun"), TrataAcentos(l.xMun));
    t.Set(QStringLiteral("CEP"), FormatarCEPNumero(l.CEP));
    t.Set(QStringLiteral("Fone"), FormatarFone(l.fone, QString()));
}

void TZUDaNFeFRClass::CarregaFatura()
{
    auto& t = T(QStringLiteral("Fatura"));
    t.Limpar();
    auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner);
    if (!danfe || !danfe->ExibeCampoFatura)
        return;
    const TNFe& n = *NFe;
    t.Append();
    t.Set(QStringLiteral("iForma"), int(n.Ide.indPag));
    // Tolerance against rounding in the double. Versions from 4.00 on use a fixed heading, and
    // earlier ones take it from the payment indicator.
    const bool v4 = n.infNFe.Versao >= 4.0 - 1e-9;
    if (v4)
        t.Set(QStringLiteral("Pagamento"), QStringLiteral("DADOS DA FATURA"));
    else if (n.Ide.indPag == TpcnIndicadorPagamento::ipVista)
        t.Set(QStringLiteral("Pagamento"), QStringLiteral("PAGAMENTO À VISTA"));
    else if (n.Ide.indPag == TpcnIndicadorPagamento::ipPrazo)
        t.Set(QStringLiteral("Pagamento"), QStringLiteral("PAGAMENTO A PRAZO"));
    else if (n.Ide.indPag == TpcnIndicadorPagamento::ipOutras)
        t.Set(QStringLiteral("Pagamento"), QStringLiteral("OUTROS"));
    const auto& f = n.Cobr.Fat;
    if (!f.nFat.isEmpty()) {
        t.Set(QStringLiteral("nFat"), f.nFat);
        t.Set(QStringLiteral("vOrig"), QVariant::fromValue(f.vOrig));
        t.Set(QStringLiteral("vDesc"), QVariant::fromValue(f.vDesc));
        t.Set(QStringLiteral("vLiq"), QVariant::fromValue(f.vLiq));
    }
    // Without an invoice number, version 4 or the ipOutras indicator withdraws the row opened
    // above. An older note with another indicator keeps it with the heading alone: version 3.10
    // with ipVista prints "PAGAMENTO À VISTA".
    if ((v4 || n.Ide.indPag == TpcnIndicadorPagamento::ipOutras) && f.nFat.isEmpty())
        t.Cancel();
}

void TZUDaNFeFRClass::CarregaPagamento()
{
    auto& t = T(QStringLiteral("Pagamento"));
    t.Limpar();
    // The setting applies to the template printer of the page DANFE; for another owner the table
    // is filled without asking it.
    auto* fr = dynamic_cast<TZUDaNFeDANFEFR*>(FOwner);
    if (fr && fr->ExibeCampoDePagamento != TpcnInformacoesDePagamento::eipQuadro)
        return;
    auto* danfce = dynamic_cast<TZUDaNFeDANFCEClass*>(FOwner);
    for (const auto& p : NFe->pag) {
        t.Append();
        t.Set(QStringLiteral("tPag"), danfce ? danfce->ManterDescricaoPagamentos(p) : FormaPagamentoToDescricao(p.tPag, p.xPag));
        t.Set(QStringLiteral("vPag"), QVariant::fromValue(p.vPag));
        t.Set(QStringLiteral("CNPJ"), FormatarCNPJ(p.CNPJ));
        t.Set(QStringLiteral("tBand"), BandeiraCartaoToDescricao(p.tBand));
        t.Set(QStringLiteral("cAut"), p.cAut);
    }
    const Decimal troco = Troco();
    // Change becomes one more row after the payments, so a sum over vPag would include it.
    if (troco > Decimal()) {
        t.Append();
        t.Set(QStringLiteral("tPag"), QStringLiteral("Troco R$"));
        t.Set(QStringLiteral("vPag"), QVariant::fromValue(troco));
    }
}

void TZUDaNFeFRClass::CarregaInformacoesAdicionais()
{
    const TNFe& n = *NFe;
    QString texto;
    if (auto* danfe = dynamic_cast<TZUDaNFeDANFEClass*>(FOwner)) {
        QString svc;
        if (n.Ide.tpEmis == TZUDaTipoEmissao::teSVCAN || n.Ide.tpEmis == TZUDaTipoEmissao::teSVCRS)
            svc = QStringLiteral("<b>CONTINGÊNCIA %1 Entrada em contingência em: %2 com justificativa: %3.</b>")
                      .arg(n.Ide.tpEmis == TZUDaTipoEmissao::teSVCAN ? QStringLiteral("SVC-AN") : QStringLiteral("SVC-RS"),
                           dataHora(n.Ide.dhCont), n.Ide.xJust)
                  + kCRLF;
        // This is the printed order of the additional information. The texts are joined without a
        // separator, so a new part has to bring its own line break, as svc does.
        texto = svc + danfe->ManterDocreferenciados(n) + danfe->ManterPagamentos(n) + danfe->ManterSuframa(n)
                + danfe->ManterInfAdFisco(n) + danfe->ManterObsFisco(n) + danfe->ManterProcreferenciado(n)
                + danfe->ManterInfContr(n) + danfe->ManterInfCompl(n) + danfe->ManterContingencia(n);
    } else {
        texto = FOwner->ManterInfAdFisco(n) + FOwner->ManterObsFisco(n) + FOwner->ManterProcreferenciado(n)
                + FOwner->ManterInfContr(n) + FOwner->ManterInfCompl(n);
    }
    auto& t = T(QStringLiteral("InformacoesAdicionais"));
    t.Limpar();
    t.Append();
    if (!texto.trimmed().isEmpty()) {
        // Markers are turned into breaks before the split, so they are normalised together with
        // the breaks already in the text.
        texto.replace(FOwner->CaractereQuebraDeLinha(), kCRLF);
        // CRLF comes first in the pattern; otherwise it would count as two breaks and give an
        // extra empty line.
        static const QRegularExpression quebras(QStringLiteral("\r\n|\r|\n"));
        QString junto;
        // Ends each piece with CRLF, so "a" and "b" parted by a lone CR come out as two CRLF
        // lines. For "a" with a final break the pieces are "a" and an empty one, and the chop
        // removes the second CRLF.
        for (const QString& linha : texto.split(quebras))
            junto += linha + kCRLF;
        // The split leaves an empty last piece after a final break; the join gives it no line of its own.
        if (texto.endsWith(u'\n') || texto.endsWith(u'\r'))
            junto.chop(2);
        texto = junto;
        // A flag for text present or absent, not a line count.
        t.Set(QStringLiteral("LinhasOBS"), 1);
    } else {
        texto.clear();
        t.Set(QStringLiteral("LinhasOBS"), 0);
    }
    t.Set(QStringLiteral("OBS"), texto);
    QString sefaz = n.procNFe.xMsg;
    // The notice goes behind the authority's message and is no longer added once the note has a
    // protocol.
    if (FOwner->ClassName() == u"TZUDaNFeDANFCEFR" && n.Ide.tpEmis == TZUDaTipoEmissao::teOffLine
        && n.procNFe.nProt.isEmpty())
        sefaz += kCRLF + QStringLiteral("<b>EMITIDA EM CONTINGÊNCIA</b>") + kCRLF + QStringLiteral("Pendente de Autorização");
    t.Set(QStringLiteral("MensagemSEFAZ"), sefaz);
}

void TZUDaNFeFRClass::CarregaDadosEventos()
{
    auto& t = T(QStringLiteral("Eventos"));
    t.Definir(kDefinicaoEventos);
    // One-based, so it must be at least 1 and within the event list; PrepareReportEvento replaces
    // zero or less by 1 before it calls.
    const int idx = FOwner->FIndexImpressaoEventosIndividual;
    const auto& item = Evento->Evento.at(idx - 1);
    const auto& inf = item.InfEvento;
    const auto& ret = item.RetInfEvento;
    const QString ch = inf.chNFe;
    t.Append();
    t.Set(QStringLiteral("DescricaoTipoEvento"), DescricaoTipoEvento(inf));
    // The 44-character access key is cut by position, counted from zero: year at 2, month at 4,
    // model at 20, series at 22, number at 25. A key starting with 352307 gives "07/23" for
    // MesAno. A short key yields short or empty parts, not an error.
    t.Set(QStringLiteral("Modelo"), ch.mid(20, 2));
    t.Set(QStringLiteral("Serie"), ch.mid(22, 3));
    t.Set(QStringLiteral("Numero"), ch.mid(25, 9));
    t.Set(QStringLiteral("MesAno"), ch.mid(4, 2) + u'/' + ch.mid(2, 2));
    t.Set(QStringLiteral("Barras"), ch);
    t.Set(QStringLiteral("ChaveAcesso"), FormatarChaveAcesso(ch));
    t.Set(QStringLiteral("cOrgao"), inf.cOrgao());
    t.Set(QStringLiteral("dhEvento"), inf.dhEvento);
    t.Set(QStringLiteral("TipoEvento"), inf.TipoEvento());
    t.Set(QStringLiteral("DescEvento"), inf.DescEvento());
    t.Set(QStringLiteral("nSeqEvento"), inf.nSeqEvento);
    t.Set(QStringLiteral("versaoEvento"), inf.versaoEvento);
    t.Set(QStringLiteral("tpAmb"), ambienteTexto(inf.tpAmb));
    t.Set(QStringLiteral("cStat"), ret.cStat);
    t.Set(QStringLiteral("xMotivo"), ret.xMotivo);
    t.Set(QStringLiteral("nProt"), ret.nProt);
    t.Set(QStringLiteral("dhRegEvento"), ret.dhRegEvento);
    const QString m = FOwner->CaractereQuebraDeLinha();
    // Conditions of use and correction text are set for these two event types; for others the
    // columns stay unset.
    if (inf.tpEvento == TZUDaTipoEvento::teCCe || inf.tpEvento == TZUDaTipoEvento::teAtorInteressadoNFe) {
        QString cond = inf.detEvento.xCondUso();
        cond.replace(QStringLiteral("com: I"), QStringLiteral("com:\r I"));
        cond.replace(m, m + u'\r');
        t.Set(QStringLiteral("xCondUso"), cond);
        t.Set(QStringLiteral("xCorrecao"), QString(inf.detEvento.xCorrecao).replace(m, QStringLiteral("\r")));
    }
    // A correction letter gets xCorrecao instead of a justification; the interested-actor event
    // passes through both blocks.
    if (inf.tpEvento != TZUDaTipoEvento::teCCe)
        t.Set(QStringLiteral("xJust"), JustificativaEvento(inf));
}

void TZUDaNFeFRClass::CarregaDadosInutilizacao()
{
    // PrepareReportInutilizacao has set NFe to null by now, so this loads the owner's settings
    // without a note's texts.
    CarregaParametros();
    auto& t = T(QStringLiteral("Inutilizacao"));
    t.Definir(kDefinicaoInutilizacao);
    const TRetInutNFe& r = *Inutilizacao;
    t.Append();
    t.Set(QStringLiteral("ID"), RemoverPrefixoChaveAcesso(r.Id));
    t.Set(QStringLiteral("CNPJ"), FormatarCNPJ(r.CNPJ));
    t.Set(QStringLiteral("nProt"), r.nProt);
    t.Set(QStringLiteral("Modelo"), r.Modelo);
    t.Set(QStringLiteral("Serie"), r.Serie);
    t.Set(QStringLiteral("Ano"), r.ano);
    t.Set(QStringLiteral("nNFIni"), r.nNFIni);
    t.Set(QStringLiteral("nNFFin"), r.nNFFin);
    t.Set(QStringLiteral("xJust"), r.xJust);
    t.Set(QStringLiteral("versao"), r.versao);
    t.Set(QStringLiteral("verAplic"), r.verAplic);
    t.Set(QStringLiteral("cStat"), r.cStat);
    t.Set(QStringLiteral("xMotivo"), r.xMotivo);
    t.Set(QStringLiteral("dhRecbto"), r.dhRecbto);
    t.Set(QStringLiteral("cUF"), CodigoUFToSigla(r.cUF));
    t.Set(QStringLiteral("TpAmb"), ambienteTexto(r.tpAmb));
}

// ---- printing ------------------------------------------------------------------------------

// Only files of the program's template folders (or an absolute path the program set): a template is never
// text taken from elsewhere nor a name resolved against the current folder.
ReportTemplate TZUDaNFeFRClass::CarregaModelo(Tipo tipo) const
{
    // The checks run in order: a name is set, it ends in .fr3 in whatever case, and the file is
    // found. A failure throws, so callers need no test of the returned template.
    const QString arquivo = tipo == Tipo::DANFE ? FastFile : tipo == Tipo::EVENTO ? FastFileEvento : FastFileInutilizacao;
    const QString tipoTexto = tipo == Tipo::DANFE    ? QStringLiteral("do DANFE")
                              : tipo == Tipo::EVENTO ? QStringLiteral("do EVENTO")
                                                     : QStringLiteral("de INUTILIZAÇÃO");
    if (arquivo.trimmed().isEmpty())
        throw EZUDaNFeDANFEFR(QStringLiteral("Caminho do arquivo de impressão %1 não assinalado.").arg(tipoTexto));
    const QString invalido =
        QStringLiteral("Caminho do arquivo de impressão %1 \"%2\" inválido.").arg(tipoTexto, arquivo);
    if (arquivo.right(4).toUpper() != u".FR3")
        throw EZUDaNFeDANFEFR(invalido);
    QString caminho;
    // An absolute path is taken as given if the file exists. Another name is looked up by
    // TemplateLocator with PastaModelos; either miss leaves caminho empty and ends in the same
    // error.
    if (QDir::isAbsolutePath(arquivo))
        caminho = QFileInfo::exists(arquivo) ? arquivo : QString();
    else
        caminho = TemplateLocator(PastaModelos).find(arquivo);
    if (caminho.isEmpty())
        throw EZUDaNFeDANFEFR(invalido);
    return ReportTemplate::load(caminho);
}

// Builds a report from the tables as they stand now but does not prepare it, so the caller can
// still set variables. The template is copied, which lets one loaded template serve several notes.
Report TZUDaNFeFRClass::NovoRelatorio(const ReportTemplate& modelo)
{
    Report r{ReportTemplate(modelo)};
    // The report is given pointers to its data sources, while the engine's tables are overwritten
    // by the next note, so each report gets its own copies. FCopias owns them, and as it holds a
    // pointer to the vector, the tables keep their addresses when FCopias grows.
    auto copia = std::make_unique<std::vector<TabelaDANFe>>();
    copia->reserve(FTabelas.size());
    for (const auto& t : FTabelas)
        copia->push_back(*t);
    for (const auto& t : *copia)
        r.setDataSource(t.nome(), &t);
    FCopias.push_back(std::move(copia));
    // Margins of 0 keep the template's.
    r.setMargins(QMarginsF(FOwner->MargemEsquerda, FOwner->MargemSuperior, FOwner->MargemDireita, FOwner->MargemInferior));
    if (NFe) {
        const TNFe& n = *NFe;
        const bool comLogo = !T(QStringLiteral("Parametros")).Get(QStringLiteral("Imagem")).toString().isEmpty();
        // Templates differ in the objects they have, so a name the template lacks is skipped.
        auto visivel = [&](const char* nome, bool v) {
            if (r.hasObject(QString::fromLatin1(nome)))
                r.setVisible(QString::fromLatin1(nome), v);
        };
        // For the simplified page of model 55 the header band goes away along with the logo when
        // none is set. Other model 55 layouts keep the template's own visibility.
        if (n.Ide.modelo == 55 && n.Ide.tpImp == TZUDaTipoImpressao::tiSimplificado) {
            if (r.hasObject(QStringLiteral("PageHeader1"))) {
                visivel("PageHeader1", comLogo);
                visivel("ImgLogo", comLogo);
            }
        } else if (n.Ide.modelo == 65) {
            visivel("ReportTitle1", comLogo);
            visivel("ImgLogo", comLogo);
            // The code stored in the note wins; without one the linked component builds it from
            // the note.
            QString qr = n.infNFeSupl.qrCode.trimmed();
            if (qr.isEmpty() && FOwner->ZUDaNFe())
                qr = FOwner->ZUDaNFe()->GetURLQRCode(n);
            // Takes in names such as ImgQrCode and ImgQrCode1, the prefix being nine characters
            // long. The text is captured by value because the handler is kept for printing, after
            // this function has returned.
            for (const QString& nome : r.objectNames())
                if (nome.left(9) == u"ImgQrCode")
                    r.onBeforePrint(nome, [qr](PrintedObject& o) { o.picture = qrCodeImage(qr); });
            // Shown when the contingency value has text, which can also be an ordinary
            // authorisation protocol.
            visivel("Memo25", !T(QStringLiteral("Parametros")).Get(QStringLiteral("Contingencia_Valor")).toString().isEmpty());
            // An unset column and a zero amount both hide the object.
            const QVariant vtt = T(QStringLiteral("CalculoImposto")).Get(QStringLiteral("VTotTrib"));
            visivel("ValorTributos", vtt.isValid() && vtt.value<Decimal>() > Decimal());
            const bool contingencia = n.Ide.tpEmis != TZUDaTipoEmissao::teNormal;
            visivel("ChildContingenciaCabecalho", contingencia);
            visivel("ChildContingenciaIdentificacao", contingencia);
        }
    }
    return r;
}

// Adds one document to the book. True starts a new book and drops the previous table copies with
// it; false appends behind the pages already there. FPreparado turns true after the report is
// complete, so a failure on the way leaves it false as the callers set it.
void TZUDaNFeFRClass::PreparaUm(const ReportTemplate& modelo, bool limpar)
{
    if (limpar) {
        FLivro.clear();
        FCopias.clear();
    }
    Report r = NovoRelatorio(modelo);
    r.prepare();
    FLivro.append(std::move(r));
    FPreparado = true;
}

bool TZUDaNFeFRClass::PrepareReport(const TNFe* ANFE)
{
    // Loaded first: a bad template path throws before the previous result is touched.
    const ReportTemplate modelo = CarregaModelo(Tipo::DANFE);
    FPreparado = false;
    // A note passed in overrides the owner's selection and needs no linked component.
    if (ANFE) {
        NFe = ANFE;
        CarregaDadosNFe();
        PreparaUm(modelo, true);
        return true;
    }
    TZUDaNFe* nfe = FOwner->ZUDaNFe();
    if (!nfe)
        throw EZUDaNFeDANFEFR(QStringLiteral("Propriedade ZUDaNFe não assinalada."));
    auto& notas = nfe->NotasFiscais();
    const int indice = FOwner->FIndexImpressaoIndividual;
    // Zero or less selects the whole list. The first note clears the book and the others append,
    // so three notes become one document in list order. An empty list returns false and leaves the
    // book as it was. NFe ends up on the last note.
    if (indice <= 0) {
        for (int i = 0; i < notas.Count(); ++i) {
            NFe = &notas.Items(i).NFe;
            CarregaDadosNFe();
            PreparaUm(modelo, i == 0);
        }
        return notas.Count() > 0;
    }
    // A selection beyond the list is reported as nothing to print, not as an error.
    if (indice > notas.Count())
        return false;
    NFe = &notas.Items(indice - 1).NFe;
    CarregaDadosNFe();
    PreparaUm(modelo, true);
    return true;
}

bool TZUDaNFeFRClass::PrepareReportEvento(const TNFe* ANFE)
{
    // The selection counts from 1; without one the first event is printed.
    const int indice = FOwner->FIndexImpressaoEventosIndividual > 0 ? FOwner->FIndexImpressaoEventosIndividual : 1;
    const ReportTemplate modelo = CarregaModelo(Tipo::EVENTO);
    FPreparado = false;
    TZUDaNFe* nfe = FOwner->ZUDaNFe();
    if (!nfe)
        throw EZUDaNFeDANFEFR(QStringLiteral("Propriedade ZUDaNFe não assinalada."));
    if (nfe->EventoNFe().Evento.isEmpty())
        throw EZUDaNFeDANFEFR(QStringLiteral("Evento não foi assinalado."));
    Evento = &nfe->EventoNFe();
    const int guardado = FOwner->FIndexImpressaoEventosIndividual;
    // CarregaDadosEventos reads the index from the owner, so the effective one is lent to it for
    // the call and the old one put back.
    FOwner->FIndexImpressaoEventosIndividual = indice;
    CarregaDadosEventos();
    FOwner->FIndexImpressaoEventosIndividual = guardado;
    NFe = ANFE;
    if (!NFe) {
        // The event id holds six characters of event type before the access key, so the 44
        // characters from position 6 are the key of the note concerned.
        const QString chave = RemoverPrefixoChaveAcesso(Evento->Evento.at(indice - 1).InfEvento.id).mid(6, 44);
        // The search stops at the first match, ignoring case; with no match NFe stays null and the
        // event is printed without a note.
        auto& notas = nfe->NotasFiscais();
        for (int i = 0; i < notas.Count(); ++i)
            if (RemoverPrefixoChaveAcesso(notas.Items(i).NFe.infNFe.ID).compare(chave, Qt::CaseInsensitive) == 0) {
                NFe = &notas.Items(i).NFe;
                break;
            }
    }
    // Without a note its tables are emptied, or the event would be printed with data of a document
    // loaded earlier.
    if (NFe)
        CarregaDadosNFe();
    else
        for (const char* t : {"Identificacao", "Emitente", "Destinatario", "DadosProdutos", "CalculoImposto",
                              "Transportador", "Veiculo", "Volumes", "Duplicatas", "ISSQN", "LocalRetirada",
                              "LocalEntrega", "Fatura", "Pagamento", "InformacoesAdicionais"})
            T(QString::fromLatin1(t)).Limpar();
    // Does the clearing of PreparaUm itself, because PossuiNFe has to be set between building and
    // preparing the report.
    Report r = [&] {
        FLivro.clear();
        FCopias.clear();
        return NovoRelatorio(modelo);
    }();
    if (NFe)
        r.setVariable(QStringLiteral("PossuiNFe"), QStringLiteral("S"));
    r.prepare();
    FLivro.append(std::move(r));
    FPreparado = true;
    return true;
}

bool TZUDaNFeFRClass::PrepareReportInutilizacao()
{
    const ReportTemplate modelo = CarregaModelo(Tipo::INUTILIZACAO);
    FPreparado = false;
    TZUDaNFe* nfe = FOwner->ZUDaNFe();
    if (!nfe)
        throw EZUDaNFeDANFEFR(QStringLiteral("Propriedade ZUDaNFe não assinalada."));
    const auto& inut = nfe->WebServices().Inutilizacao;
    // An empty id means there is no voiding result to print.
    if (inut.ID.isEmpty())
        throw EZUDaNFeDANFEFR(QStringLiteral("INUTILIZAÇÃO não foi assinalada."));
    // Copied into a member so that Inutilizacao still points to valid data after the return; the
    // PDF export takes the file name from it. The reset removes values of an earlier run.
    TRetInutNFe& dados = FInutDados;
    dados = {};
    dados.Id = inut.ID;
    dados.CNPJ = inut.CNPJ;
    dados.nProt = inut.Protocolo;
    dados.Modelo = inut.Modelo;
    dados.Serie = inut.Serie;
    dados.ano = inut.Ano;
    dados.nNFIni = inut.NumeroInicial;
    dados.nNFFin = inut.NumeroFinal;
    dados.xJust = inut.Justificativa();
    dados.versao = inut.versao;
    dados.tpAmb = inut.TpAmb;
    dados.verAplic = inut.verAplic;
    dados.cStat = inut.cStat;
    dados.xMotivo = inut.xMotivo;
    dados.cUF = inut.cUF;
    dados.dhRecbto = inut.dhRecbto;
    Inutilizacao = &dados;
    // Keeps out a note left from an earlier report: CarregaParametros and NovoRelatorio both
    // branch on this pointer.
    NFe = nullptr;
    CarregaDadosInutilizacao();
    PreparaUm(modelo, true);
    return true;
}

// A blank template name yields null instead of the exception that CarregaModelo would throw; a
// name that cannot be resolved still throws.
ReportDocument* TZUDaNFeFRClass::GetPreparedReport()
{
    if (FastFile.trimmed().isEmpty() || !PrepareReport(nullptr))
        return nullptr;
    return &FLivro;
}

ReportDocument* TZUDaNFeFRClass::GetPreparedReportEvento()
{
    if (FastFileEvento.trimmed().isEmpty() || !PrepareReportEvento(nullptr))
        return nullptr;
    return &FLivro;
}

ReportDocument* TZUDaNFeFRClass::GetPreparedReportInutilizacao()
{
    if (FastFileInutilizacao.trimmed().isEmpty() || !PrepareReportInutilizacao())
        return nullptr;
    return &FLivro;
}

// Joins the owner's printer settings with the engine's mode and sheet and hands the book to Saida.
// A failure comes back as text, empty for success, and is turned into an exception here.
void TZUDaNFeFRClass::Mostra(ReportDocument& doc)
{
    OpcoesImpressao o = opcoesImpressao(FOwner->Impressora, FOwner->NumCopias(), FOwner->MostraSetup, FOwner->NomeDocumento());
    o.modo = PrintMode;
    o.folha = PrintOnSheet;
    if (const QString erro = Saida.mostra(doc, FOwner->MostraPreview, o); !erro.isEmpty())
        throw EZUDaNFeDANFEFR(erro);
}

void TZUDaNFeFRClass::ImprimirDANFE(const TNFe* ANFE)
{
    // All documents for a null one, without touching the owner's selection.
    const int guardado = FOwner->FIndexImpressaoIndividual;
    // A negative index takes the whole-list branch of PrepareReport. The old value has to return
    // on both ways out, hence the catch that restores it and rethrows.
    FOwner->FIndexImpressaoIndividual = -1;
    bool ok = false;
    try {
        ok = PrepareReport(ANFE);
    } catch (...) {
        FOwner->FIndexImpressaoIndividual = guardado;
        throw;
    }
    // Put back before showing, so code that runs during the preview sees the owner's own
    // selection.
    FOwner->FIndexImpressaoIndividual = guardado;
    if (ok)
        Mostra(FLivro);
}

// Unlike ImprimirDANFE, this follows the owner's current selection when the note is null.
void TZUDaNFeFRClass::ImprimirDANFEResumido(const TNFe* ANFE)
{
    if (PrepareReport(ANFE))
        Mostra(FLivro);
}

// The parameter is not used: the event comes from the linked component by the owner's index, and
// its note is searched for by key.
void TZUDaNFeFRClass::ImprimirEVENTO(const TNFe*)
{
    if (PrepareReportEvento(nullptr))
        Mostra(FLivro);
}

void TZUDaNFeFRClass::ImprimirINUTILIZACAO(const TNFe*)
{
    if (PrepareReportInutilizacao())
        Mostra(FLivro);
}

// Writes the prepared book to a stream or to a file. Must follow a successful preparation, as it
// uses FLivro and NFe as that left them.
void TZUDaNFeFRClass::ExportaPdf(Tipo tipo, QIODevice* AStream, const QString& nomePadrao)
{
    PdfOptions o;
    o.title = tipo == Tipo::DANFE    ? QStringLiteral("Nota Fiscal Eletrônica")
              : tipo == Tipo::EVENTO ? QStringLiteral("Eventos Nota Fiscal Eletrônica")
                                     : QStringLiteral("Inutilização de Numeração");
    o.subject = o.title;
    o.keywords = o.title;
    o.author = FOwner->Sistema;
    o.creator = FOwner->Sistema;
    o.embedFonts = IncorporarFontesPdf;
    o.background = IncorporarBackgroundPdf;
    o.printOptimized = OtimizaImpressaoPdf;
    // A stream needs no name, so the checks and the folder below do not apply and
    // FArquivoExportado stays empty.
    if (AStream) {
        exportPdf(FLivro, *AStream, o);
        return;
    }
    // The part of the default name before the first hyphen is the id. It is tested even when
    // NomeDocumento supplies the name, so a note without an id is refused for file export:
    // "-nfe.pdf" has an empty first part.
    if (!nomeSeguro(nomePadrao.section(u'-', 0, 0)))
        throw EZUDaNFeDANFEFR(QStringLiteral("Identificação imprópria para nome de arquivo: %1").arg(nomePadrao));
    // Makes the current note available to the owner while PathPDF gives the folder; it is null for
    // voiding and for an event without a note.
    FOwner->DocumentoPDF = NFe;
    QString pasta = FOwner->PathPDF();
    FOwner->DocumentoPDF = nullptr;
    QString nome = FOwner->NomeDocumento().isEmpty() ? nomePadrao : FOwner->NomeDocumento();
    nome.replace(u'\\', u'/');
    const QFileInfo info(nome);
    // A name that brings its own folder overrides PathPDF: "notas\123" has become "notas/123", is
    // split into folder "notas" and file "123", and gets ".pdf" below.
    if (nome.contains(u'/')) {
        pasta = info.path();
        nome = info.fileName();
    }
    // A suffix already there is kept, whatever it is, so "nota.v2" gets no ".pdf".
    if (QFileInfo(nome).suffix().isEmpty())
        nome += QStringLiteral(".pdf");
    pasta.replace(u'\\', u'/');
    const QString caminho = QDir(pasta).filePath(nome);
    QDir().mkpath(QFileInfo(caminho).path());
    exportPdf(FLivro, caminho, o);
    // Recorded after the export, so the path stays empty when the export throws.
    FArquivoExportado = caminho;
}

void TZUDaNFeFRClass::ImprimirDANFEPDF(const TNFe* ANFE, QIODevice* AStream)
{
    // Cleared up front, so a run that prepares nothing does not leave an earlier path behind.
    FArquivoExportado.clear();
    if (!PrepareReport(ANFE))
        return;
    // NFe is the note loaded last, so for a whole list the default file name takes the last note's
    // key.
    ExportaPdf(Tipo::DANFE, AStream, RemoverPrefixoChaveAcesso(NFe->infNFe.ID) + QStringLiteral("-nfe.pdf"));
}

void TZUDaNFeFRClass::ImprimirEVENTOPDF(const TNFe* ANFE, QIODevice* AStream)
{
    FArquivoExportado.clear();
    if (!PrepareReportEvento(ANFE))
        return;
    // Same fallback as in PrepareReportEvento, so the name belongs to the event just prepared.
    const int indice = FOwner->FIndexImpressaoEventosIndividual > 0 ? FOwner->FIndexImpressaoEventosIndividual : 1;
    ExportaPdf(Tipo::EVENTO, AStream,
               RemoverPrefixoChaveAcesso(Evento->Evento.at(indice - 1).InfEvento.id) + QStringLiteral("-procEventoNFe.pdf"));
}

void TZUDaNFeFRClass::ImprimirINUTILIZACAOPDF(const TNFe*, QIODevice* AStream)
{
    FArquivoExportado.clear();
    if (!PrepareReportInutilizacao())
        return;
    // The id comes from the copy made during preparation, not from the web service object.
    ExportaPdf(Tipo::INUTILIZACAO, AStream, RemoverPrefixoChaveAcesso(Inutilizacao->Id) + QStringLiteral("-procInutNFe.pdf"));
}

} // namespace kiv::fiscal::nfe
