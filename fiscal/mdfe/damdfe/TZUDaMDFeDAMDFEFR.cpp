/*
 * Prints MDF-e manifests and their events by copying the document into named in-memory tables,
 * binding those to a report template and sending the prepared pages to the screen, a printer or a
 * PDF. CarregaDados and CarregaDadosEventos fill one shared set of tables, which is emptied and
 * refilled for each manifest. For that reason each report is bound to its own copy of the tables,
 * kept in m_copias for as long as the report stays in the book m_livro. The printing and export
 * methods first go through prepara or preparaEvento, which choose the template, load the data and
 * return the book. That pointer belongs to this object, and the next preparation changes what it
 * shows.
 */
#include "fiscal/mdfe/damdfe/TZUDaMDFeDAMDFEFR.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/mdfe/MDFeConversao.h"
#include "fiscal/mdfe/document/TMDFe.h"
#include "fiscal/mdfe/webservices/TEventoMDFe.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "platform/report/Barcode.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBook.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateLocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace kiv::fiscal::mdfe {

using platform::Decimal;
using namespace platform::report;

namespace {

// Long texts (one line per vehicle, driver or seal) are not cut.
constexpr const char* kMemo = "T100000";

// Each entry is a table name and its list of fields with their types; %1 stands for the long text
// type in kMemo. The names are a contract on two sides: T() and Set() look them up by the same
// spelling, and the report template receives each table under its name. Renaming one here means
// changing the loading code and the templates too.
const std::pair<const char*, QString> kDefinicoes[] = {
    {"Identificacao", QStringLiteral("Id:T44,Chave:T60,Protocolo:T120,tpAmb:I,tpEmit:I,Modelo:T5,serie:T3,nMDF:T15,modal:I,"
                                     "dhEmi:D,tpEmis:I,UFIni:T2,UFFim:T2,OBS:%1,qCTe:I,qCT:I,qNFe:I,qNF:I,qMDFe:I,qCarga:R,"
                                     "dhIniViagem:D,Lacres:%1,vCarga:R,qDescPeso:T20,URL:T1000")},
    {"Emitente", QStringLiteral("CNPJ:T18,IE:T14,xNome:T60,xFant:T60,xLgr:T60,Nro:T60,xCpl:T60,xBairro:T60,CMun:T7,xMun:T60,"
                                "UF:T2,CEP:T9,Fone:T15,email:T60,site:T60,Endereco:T250,Localidade:T100")},
    {"MunCarrega", QStringLiteral("xMunCarrega:T60")},
    {"ModalRodo", QStringLiteral("RNTRC:T8,CIOT:T12,CNPJForn:%1,CNPJPg:%1,nCompra:%1,vValePed:%1,placa:%1,RNTRCProp:%1,"
                                 "RENAVAM:%1,CNPJCPFProp:%1,xNome:%1,CPF:%1,infCIOT_CIOT:T12,infCIOT_CNPJCPF:T20,codAgPorto:T16")},
    {"ModalAereo", QStringLiteral("nac:T4,matr:T6,nVoo:T9,cAerEmb:T4,cAerDes:T4,dVoo:D")},
    {"ModalAqua", QStringLiteral("CNPJAgeNav:T18,tpEmb:T2,cEmbar:T10,xEmbar:T60,nViag:T10,cPrtEmb:T5,cPrtDest:T5")},
    {"ModalFerrov", QStringLiteral("xPref:T10,dhTrem:D,xOri:T3,xDest:T3,qVag:I")},
    {"ModalFerrovVagoes", QStringLiteral("serie:T3,nVag:I,nSeq:I,TU:R")},
    {"Documentos", QStringLiteral("Tipo:T5,cMunDescarga:I,xMunDescarga:T60,Chave:T70,idUnidTransp:T70,idUnidCarga:T70")},
    {"Parametros", QStringLiteral("Versao:T5,Imagem:T256,Sistema:T150,Usuario:T60,QrCodeCarregado:G,LogoCarregado:L")},
    {"Percurso", QStringLiteral("UFPer:T2")},
    {"Eventos", QStringLiteral("DescricaoTipoEvento:T150,Modelo:T2,Serie:T3,Numero:T9,MesAno:T5,Barras:T44,ChaveAcesso:T60,"
                               "cOrgao:I,tpAmb:T100,dhEvento:D,TipoEvento:T6,DescEvento:T100,nSeqEvento:I,versaoEvento:T10,"
                               "cStat:I,xMotivo:T100,nProt:T20,dhRegEvento:D,xJust:L,xCondUso:L,xCorrecao:L,xNome:T60,CPF:T14,"
                               "nProtEvento:T15,dtEnc:D,cUf:I,cMun:I")},
    {"TermCarrega", QStringLiteral("cTermCarreg:T8,xTermCarreg:T60")},
    {"TermDescarrega", QStringLiteral("cTermDescarreg:T8,xTermDescarreg:T60")},
    {"EmbarcaComboio", QStringLiteral("cEmbComb:T10")},
    {"InfUnidCargaVazia", QStringLiteral("idUnidCargaVazia:T20,tpUnidCargaVazia:T20")},
    {"InfUnidTranspVazia", QStringLiteral("idUnidTranspVazia:T20,tpUnidTranspVazia:T20")},
    {"Seg", QStringLiteral("infResp_respSeg:I,infResp_respSegStr:T20,infResp_CNPJCPF:T20,infSeg_xSeg:T30,infSeg_CNPJ:T20,"
                           "nApol:T20,nAver:%1")},
    {"Contratantes", QStringLiteral("CNPJCPF:T20")},
    {"Peri", QStringLiteral("Chave:T44,nONU:T4,xNomeAE:T150,xClaRisco:T40,grEmb:T6,qTotProd:T20,qVolTipo:T60")},
};

const QString kCrLf = QStringLiteral("\r\n");

// Eleven characters are taken as a CPF; any other length, an empty text included, goes to the CNPJ
// format.
QString cnpjOuCpf(const QString& d) { return d.size() == 11 ? FormatarCPF(d) : FormatarCNPJ(d); }

// Accents to their letter, other marks below 128 dropped, anything else from 128 on a blank.
QString municipioNormalizado(const QString& nome)
{
    // The two strings are read in parallel, so the letter at position i of the first becomes the
    // one at position i of the second. Both must keep the same length, or para.at(i) would pick a
    // wrong letter or run past the end.
    static const QString de = QStringLiteral("ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖòóôõöÙÚÛÜùúûüÝýÿ");
    static const QString para = QStringLiteral("AAAAAAAAAAAACCEEEEEEEEIIIIIIIINNOOOOOOOOOOUUUUUUUUYYY");
    QString r;
    for (const QChar c : nome) {
        // The accent table is tried first because its letters are also above 128 and would
        // otherwise become blanks. With "São João d'Oeste" the accented letters are swapped, the
        // apostrophe is dropped and the rest is raised to capitals, which gives "SAO JOAO DOESTE".
        if (const qsizetype i = de.indexOf(c); i >= 0)
            r += para.at(i);
        else if (c.unicode() >= 128)
            r += QLatin1Char(' ');
        else if (c == QLatin1Char(' ') || c == QLatin1Char('-') || c.isDigit() || c.isLetter())
            r += c.toUpper();
    }
    return r;
}

QString chaveEmGrupos(const QString& chave) { return FormatarChaveAcesso(chave); }

} // namespace

TZUDaMDFeDAMDFEFR::TZUDaMDFeDAMDFEFR() : m_livro(std::make_unique<ReportBook>())
{
    // The tables are created once, in the order of kDefinicoes, and later loads only empty and
    // refill them. Each sits behind its own pointer, so a reference handed out by T() does not
    // move when the list grows.
    for (const auto& [nome, definicao] : kDefinicoes)
        m_tabelas.push_back(std::make_unique<TabelaDAMDFe>(QString::fromLatin1(nome),
                                                           QString(definicao).replace(QStringLiteral("%1"), QLatin1String(kMemo)).toLatin1().constData()));
}

TZUDaMDFeDAMDFEFR::~TZUDaMDFeDAMDFEFR()
{
    // The component keeps a pointer back to this object, which must be cleared before the object
    // goes. The test leaves alone a component that has meanwhile been given another printer.
    if (m_componente && m_componente->DAMDFE() == this)
        m_componente->SetDAMDFE(nullptr);
}

// Links the two objects in both directions. Passing null only undoes the present link.
void TZUDaMDFeDAMDFEFR::SetZUDaMDFe(TZUDaMDFe* Value)
{
    if (Value == m_componente)
        return;
    // The new value is stored before either component is called, so if SetDAMDFE calls back into
    // this method with the same value, the comparison at the top ends the round trip. Storing it
    // later could make the two setters call each other without end.
    TZUDaMDFe* antigo = std::exchange(m_componente, Value);
    if (antigo && antigo->DAMDFE() == this)
        antigo->SetDAMDFE(nullptr);
    if (Value && Value->DAMDFE() != this)
        Value->SetDAMDFE(this);
}

// Linear search by exact, case-sensitive name. An unknown name throws instead of returning null,
// so callers use the reference without a test.
TabelaDAMDFe& TZUDaMDFeDAMDFEFR::T(const QString& nome)
{
    for (auto& t : m_tabelas)
        if (t->nome() == nome)
            return *t;
    throw EZUDaMDFeDAMDFEFR(QStringLiteral("Conjunto %1 não existe").arg(nome));
}

const TabelaDAMDFe& TZUDaMDFeDAMDFEFR::Tabela(const QString& nome) const
{
    // T() is not const because it hands out a table that can be changed, but the search itself
    // changes nothing, so dropping const here is harmless; the result goes out as const again.
    return const_cast<TZUDaMDFeDAMDFEFR*>(this)->T(nome);
}

QList<const TabelaDAMDFe*> TZUDaMDFeDAMDFEFR::Tabelas() const
{
    // The pointers stay owned by this object and must not be deleted or kept beyond its life. They
    // show the working tables, whose rows change with the next load.
    QList<const TabelaDAMDFe*> r;
    for (const auto& t : m_tabelas)
        r << t.get();
    return r;
}

void TZUDaMDFeDAMDFEFR::LimpaDados()
{
    // The events table is left out on purpose: preparaEvento fills it first and then calls
    // CarregaDados or this method, which would otherwise wipe the events about to be printed.
    // CarregaDadosEventos empties that table itself.
    for (auto& t : m_tabelas)
        if (t->nome() != QLatin1String("Eventos"))
            t->Limpar();
}

// Replaces the contents of every table but the events one with the data of a single manifest.
// Tables of modals the manifest does not use stay empty, since the clearing comes first and only
// matching branches add rows.
void TZUDaMDFeDAMDFEFR::CarregaDados(const TMDFe& m)
{
    LimpaDados();
    const QString chave = RemoverPrefixoChaveAcesso(m.infMDFe.Id);

    TabelaDAMDFe& p = T(QStringLiteral("Parametros"));
    p.Append();
    // Two fixed decimals, so a version of 3 is printed as "3.00".
    p.Set(QStringLiteral("Versao"), QString::number(m.infMDFe.versao, 'f', 2));
    if (!Logo.isEmpty()) {
        p.Set(QStringLiteral("Imagem"), Logo);
        QFile f(Logo);
        // Logo may be a file path or the image content itself. When it cannot be opened as a file,
        // its own text is stored as the loaded logo.
        p.Set(QStringLiteral("LogoCarregado"), f.open(QIODevice::ReadOnly) ? f.readAll() : Logo.toUtf8());
    }
    p.Set(QStringLiteral("Sistema"), Sistema.isEmpty() ? QStringLiteral("Kiv") : Sistema);
    p.Set(QStringLiteral("Usuario"), Usuario);

    TabelaDAMDFe& i = T(QStringLiteral("Identificacao"));
    i.Append();
    i.Set(QStringLiteral("Id"), chave);
    i.Set(QStringLiteral("Chave"), chaveEmGrupos(chave));
    QString protocolo;
    // The order of the tests decides the text. A contingency manifest gets the contingency notice
    // only while neither the Protocolo property nor the manifest has a number. After that a filled
    // Protocolo wins over the manifest's own, and the manifest's number is printed with its
    // receipt time if that time is valid.
    if (m.Ide.tpEmis != TZUDaTipoEmissao::teNormal && Protocolo.isEmpty() && m.procMDFe.nProt.isEmpty())
        protocolo = QStringLiteral("Impressão em contingência. Obrigatória a autorização em 168 horas após esta impressão (")
            + m.Ide.dhEmi.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char(')');
    else if (!Protocolo.isEmpty())
        protocolo = Protocolo;
    else if (m.procMDFe.nProt.isEmpty())
        protocolo = QStringLiteral("MDFe sem Autorização de Uso da SEFAZ");
    else
        protocolo = m.procMDFe.nProt + QStringLiteral("   ")
            + (m.procMDFe.dhRecbto.isValid() ? m.procMDFe.dhRecbto.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString());
    i.Set(QStringLiteral("Protocolo"), protocolo);
    i.Set(QStringLiteral("tpAmb"), ZUDaTipoAmbienteToStr(m.Ide.tpAmb).toInt());
    i.Set(QStringLiteral("tpEmit"), TpEmitenteToStr(m.Ide.tpEmit).toInt());
    i.Set(QStringLiteral("Modelo"), m.Ide.modelo);
    // Padded with zeros to three digits: series 1 becomes "001".
    i.Set(QStringLiteral("serie"), QStringLiteral("%1").arg(m.Ide.serie, 3, 10, QLatin1Char('0')));
    // The number is padded to nine digits so that it can be cut into three groups of three. Number
    // 1234 becomes "000001234" and, where the locale groups with a dot, is printed as
    // "000.001.234".
    const QString n = QStringLiteral("%1").arg(m.Ide.nMDF, 9, 10, QLatin1Char('0'));
    const QString milhar = QLocale().groupSeparator();
    i.Set(QStringLiteral("nMDF"), n.left(3) + milhar + n.mid(3, 3) + milhar + n.right(3));
    i.Set(QStringLiteral("modal"), ModalToStr(m.Ide.modal).toInt());
    i.Set(QStringLiteral("dhEmi"), m.Ide.dhEmi);
    i.Set(QStringLiteral("tpEmis"), TipoEmissaoToCodigo(m.Ide.tpEmis).toInt());
    i.Set(QStringLiteral("UFIni"), m.Ide.UFIni);
    i.Set(QStringLiteral("UFFim"), m.Ide.UFFim);
    QString obs = m.infAdic.infCpl;
    // The line break mark comes from the web service settings of the component; without a
    // component a vertical bar is assumed.
    const QString quebra = m_componente ? m_componente->Configuracoes().WebServices().QuebradeLinha : QStringLiteral("|");
    // An empty mark must be skipped, because QString::replace with an empty search text matches
    // between all characters and would put a line break at each of them.
    if (!quebra.isEmpty())
        obs.replace(quebra, kCrLf, Qt::CaseInsensitive);
    // A text of blanks only is stored as empty, so a template that tests for an empty field sees
    // none.
    i.Set(QStringLiteral("OBS"), obs.trimmed().isEmpty() ? QString() : obs);
    i.Set(QStringLiteral("qCTe"), m.tot.qCTe);
    i.Set(QStringLiteral("qCT"), m.tot.qCT);
    i.Set(QStringLiteral("qNFe"), m.tot.qNFe);
    i.Set(QStringLiteral("qNF"), m.tot.qNF);
    i.Set(QStringLiteral("qMDFe"), m.tot.qMDFe);
    i.Set(QStringLiteral("qCarga"), QVariant::fromValue(m.tot.qCarga));
    i.Set(QStringLiteral("dhIniViagem"), m.Ide.dhIniViagem);
    QStringList lacres;
    for (const auto& l : m.lacres)
        lacres << l.nLacre;
    i.Set(QStringLiteral("Lacres"), lacres.join(QStringLiteral("; ")));
    i.Set(QStringLiteral("vCarga"), QVariant::fromValue(m.tot.vCarga));
    // Only uTON is labelled as tonnes; any other unit gets the kilogram label. The quantity itself
    // is not converted.
    i.Set(QStringLiteral("qDescPeso"), m.tot.cUnid == TUnidMed::uTON ? QStringLiteral("PESO TOTAL (Ton)") : QStringLiteral("PESO TOTAL (Kg)"));
    i.Set(QStringLiteral("URL"), QStringLiteral("https://dfe-portal.svrs.rs.gov.br/MDFe/consulta"));

    TabelaDAMDFe& mc = T(QStringLiteral("MunCarrega"));
    for (const auto& c : m.Ide.infMunCarrega) {
        mc.Append();
        mc.Set(QStringLiteral("xMunCarrega"), c.xMunCarrega);
    }
    TabelaDAMDFe& pe = T(QStringLiteral("Percurso"));
    for (const auto& c : m.Ide.infPercurso) {
        pe.Append();
        pe.Set(QStringLiteral("UFPer"), c.UFPer);
    }

    const TenderEmit& e = m.emit.enderEmit;
    TabelaDAMDFe& em = T(QStringLiteral("Emitente"));
    em.Append();
    em.Set(QStringLiteral("CNPJ"), cnpjOuCpf(m.emit.CNPJCPF));
    em.Set(QStringLiteral("IE"), m.emit.IE);
    em.Set(QStringLiteral("xNome"), m.emit.xNome);
    em.Set(QStringLiteral("xFant"), m.emit.xFant);
    em.Set(QStringLiteral("xLgr"), e.xLgr);
    em.Set(QStringLiteral("Nro"), e.nro);
    em.Set(QStringLiteral("xCpl"), e.xCpl);
    em.Set(QStringLiteral("xBairro"), e.xBairro);
    em.Set(QStringLiteral("CMun"), QString::number(e.cMun));
    em.Set(QStringLiteral("xMun"), municipioNormalizado(e.xMun));
    em.Set(QStringLiteral("UF"), e.UF);
    // Zero means no postal code and prints nothing. Otherwise the leading zeros lost in the number
    // are put back before formatting: 1001000 becomes "01001000".
    const QString cep = e.CEP ? FormatarCEP(QStringLiteral("%1").arg(e.CEP, 8, 10, QLatin1Char('0'))) : QString();
    em.Set(QStringLiteral("CEP"), cep);
    em.Set(QStringLiteral("Endereco"), enderecoImpresso(e.xLgr, e.nro, e.xCpl, e.xBairro));
    em.Set(QStringLiteral("Localidade"), localidadeImpressa(municipioNormalizado(e.xMun), e.UF, cep));
    em.Set(QStringLiteral("Fone"), FormatarFone(e.fone, {}));
    em.Set(QStringLiteral("email"), e.email);
    em.Set(QStringLiteral("site"), Site);

    // One row per document; its further transport and load units each on a row of their own.
    TabelaDAMDFe& d = T(QStringLiteral("Documentos"));
    for (const auto& mun : m.infDoc.infMunDescarga) {
        // Called once for each document of the municipality being visited; it captures that
        // municipality by reference, so it must not outlive this turn of the loop.
        const auto documento = [&](const char* tipo, const QString& identificacao, const TinfUnidTranspCTeCollection& unidades) {
            d.Append();
            d.Set(QStringLiteral("Tipo"), QString::fromLatin1(tipo));
            d.Set(QStringLiteral("cMunDescarga"), mun.cMunDescarga);
            d.Set(QStringLiteral("xMunDescarga"), mun.xMunDescarga);
            d.Set(QStringLiteral("Chave"), identificacao);
            bool primeira = true;
            // The first unit shares the row of the document, and so does the first load unit of
            // each transport unit; later ones add a row in which only the unit fields are set. A
            // document with transport unit A holding loads 1 and 2, and unit B with none, gives
            // three rows: document with A and 1, then 2 alone, then B alone.
            for (const auto& u : unidades) {
                if (!primeira)
                    d.Append();
                primeira = false;
                d.Set(QStringLiteral("idUnidTransp"), u.idUnidTransp);
                bool primeiraCarga = true;
                for (const auto& c : u.infUnidCarga) {
                    if (!primeiraCarga)
                        d.Append();
                    primeiraCarga = false;
                    d.Set(QStringLiteral("idUnidCarga"), c.idUnidCarga);
                }
            }
        };
        // Paper documents have no access key to print, so they are identified by the issuer's
        // number, eight blanks, and then series and number joined by a dash, as in "1-250".
        const QString emitente = FormatarCNPJouCPF(m.emit.CNPJCPF) + QString(8, QLatin1Char(' '));
        for (const auto& c : mun.infCTe)
            documento("CTe", chaveEmGrupos(c.chCTe), c.infUnidTransp);
        for (const auto& c : mun.infCT)
            documento("CT", emitente + QString::number(c.serie) + QLatin1Char('-') + c.nCT, c.infUnidTransp);
        for (const auto& c : mun.infNFe)
            documento("NFe", chaveEmGrupos(c.chNFe), c.infUnidTransp);
        for (const auto& c : mun.infNF)
            documento("NF", emitente + QString::number(c.serie) + QLatin1Char('-') + QString::number(c.nNF), c.infUnidTransp);
        for (const auto& c : mun.infMDFeTransp)
            documento("MDF-e", chaveEmGrupos(c.chMDFe), c.infUnidTransp);
    }

    // Only the table of the manifest's own modal receives rows; the branches exclude one another.
    if (m.Ide.modal == TModalMDFe::moRodoviario) {
        const Trodo& r = m.rodo;
        TabelaDAMDFe& rd = T(QStringLiteral("ModalRodo"));
        rd.Append();
        // From layout 3 on the registration is read from the ANTT group, before that from the road
        // group itself. The chosen value also serves below for vehicles whose owner has none.
        const QString rntrc = m.infMDFe.versao >= 3 ? r.infANTT.RNTRC : r.RNTRC;
        rd.Set(QStringLiteral("RNTRC"), rntrc);
        rd.Set(QStringLiteral("CIOT"), r.CIOT);
        rd.Set(QStringLiteral("codAgPorto"), r.codAgPorto);
        QString placa, renavam, rntrcProp, prop, cpf, nome;
        // Without a plate the tractor and its drivers are all skipped, and the vehicle columns
        // start empty.
        if (!r.veicTracao.placa.isEmpty()) {
            placa = FormatarPlaca(r.veicTracao.placa) + QStringLiteral(" / ") + r.veicTracao.UF;
            renavam = r.veicTracao.RENAVAM;
            rntrcProp = r.veicTracao.prop.RNTRC.trimmed().isEmpty() ? rntrc : r.veicTracao.prop.RNTRC;
            prop = r.veicTracao.prop.CNPJCPF;
            for (const auto& c : r.veicTracao.condutor) {
                cpf += FormatarCPF(c.CPF) + kCrLf;
                nome += c.xNome + kCrLf;
            }
        }
        // Each trailer adds one line to all four vehicle columns, so line n of the plate, RENAVAM,
        // RNTRC and owner columns is the same vehicle. The break goes in front because the tractor
        // holds the first line; when there is no tractor that line stays blank. Anything added to
        // one column must be added to the others, even when empty.
        for (const auto& b : r.veicReboque) {
            placa += kCrLf + FormatarPlaca(b.placa) + QStringLiteral(" / ") + b.UF;
            renavam += kCrLf + b.RENAVAM;
            rntrcProp += kCrLf + (b.prop.RNTRC.trimmed().isEmpty() ? rntrc : b.prop.RNTRC);
            prop += kCrLf + b.prop.CNPJCPF;
        }
        rd.Set(QStringLiteral("placa"), placa);
        rd.Set(QStringLiteral("RENAVAM"), renavam);
        rd.Set(QStringLiteral("RNTRCProp"), rntrcProp);
        rd.Set(QStringLiteral("CNPJCPFProp"), prop);
        rd.Set(QStringLiteral("CPF"), cpf);
        rd.Set(QStringLiteral("xNome"), nome);
        QString ciot, ciotDoc;
        // Number and document are gathered in the same loop so that their lines stay side by side
        // in the two fields.
        for (const auto& c : r.infANTT.infCIOT) {
            ciot += c.CIOT + kCrLf;
            ciotDoc += FormatarCNPJouCPF(c.CNPJCPF) + kCrLf;
        }
        rd.Set(QStringLiteral("infCIOT_CIOT"), ciot);
        rd.Set(QStringLiteral("infCIOT_CNPJCPF"), ciotDoc);
        // Toll vouchers: the older layout's list when it has any, else the ANTT group's with their values.
        const bool antigo = !r.valePed.disp.isEmpty();
        QString forn, pg, compra, valor;
        for (const auto& v : antigo ? r.valePed.disp : r.infANTT.valePed.disp) {
            forn += FormatarCNPJ(v.CNPJForn) + kCrLf;
            pg += FormatarCNPJ(v.CNPJPg) + kCrLf;
            compra += v.nCompra + kCrLf;
            // The older list leaves the value column wholly empty, while the ANTT list gives one
            // value line per voucher.
            if (!antigo)
                valor += v.vValePed.format(QStringLiteral("#,##0.00")) + kCrLf;
        }
        rd.Set(QStringLiteral("CNPJForn"), forn);
        rd.Set(QStringLiteral("CNPJPg"), pg);
        rd.Set(QStringLiteral("nCompra"), compra);
        rd.Set(QStringLiteral("vValePed"), valor);
    } else if (m.Ide.modal == TModalMDFe::moAereo) {
        TabelaDAMDFe& a = T(QStringLiteral("ModalAereo"));
        a.Append();
        a.Set(QStringLiteral("nac"), m.aereo.nac);
        a.Set(QStringLiteral("matr"), m.aereo.matr);
        a.Set(QStringLiteral("nVoo"), m.aereo.nVoo);
        a.Set(QStringLiteral("cAerEmb"), m.aereo.cAerEmb);
        a.Set(QStringLiteral("cAerDes"), m.aereo.cAerDes);
        a.Set(QStringLiteral("dVoo"), m.aereo.dVoo);
    } else if (m.Ide.modal == TModalMDFe::moAquaviario) {
        TabelaDAMDFe& a = T(QStringLiteral("ModalAqua"));
        a.Append();
        a.Set(QStringLiteral("CNPJAgeNav"), FormatarCNPJ(m.aquav.CNPJAgeNav));
        a.Set(QStringLiteral("tpEmb"), m.aquav.tpEmb);
        a.Set(QStringLiteral("cEmbar"), m.aquav.cEmbar);
        a.Set(QStringLiteral("xEmbar"), m.aquav.xEmbar);
        a.Set(QStringLiteral("nViag"), m.aquav.nViagem);
        a.Set(QStringLiteral("cPrtEmb"), m.aquav.cPrtEmb);
        a.Set(QStringLiteral("cPrtDest"), m.aquav.cPrtDest);
    } else if (m.Ide.modal == TModalMDFe::moFerroviario) {
        TabelaDAMDFe& f = T(QStringLiteral("ModalFerrov"));
        f.Append();
        f.Set(QStringLiteral("xPref"), m.ferrov.xPref);
        f.Set(QStringLiteral("dhTrem"), m.ferrov.dhTrem);
        f.Set(QStringLiteral("xOri"), m.ferrov.xOri);
        f.Set(QStringLiteral("xDest"), m.ferrov.xDest);
        f.Set(QStringLiteral("qVag"), m.ferrov.qVag);
        // The wagons go to a table of their own, one row each, beside the single row that
        // describes the train.
        TabelaDAMDFe& vg = T(QStringLiteral("ModalFerrovVagoes"));
        for (const auto& v : m.ferrov.vag) {
            vg.Append();
            vg.Set(QStringLiteral("serie"), v.serie);
            vg.Set(QStringLiteral("nVag"), v.nVag);
            vg.Set(QStringLiteral("nSeq"), v.nSeq);
            vg.Set(QStringLiteral("TU"), QVariant::fromValue(v.TU));
        }
    }

    // The waterway lists, whatever the modal.
    TabelaDAMDFe& tc = T(QStringLiteral("TermCarrega"));
    for (const auto& x : m.aquav.infTermCarreg) {
        tc.Append();
        tc.Set(QStringLiteral("cTermCarreg"), x.cTermCarreg);
        tc.Set(QStringLiteral("xTermCarreg"), x.xTermCarreg);
    }
    TabelaDAMDFe& td = T(QStringLiteral("TermDescarrega"));
    for (const auto& x : m.aquav.infTermDescarreg) {
        td.Append();
        td.Set(QStringLiteral("cTermDescarreg"), x.cTermDescarreg);
        td.Set(QStringLiteral("xTermDescarreg"), x.xTermDescarreg);
    }
    TabelaDAMDFe& ec = T(QStringLiteral("EmbarcaComboio"));
    for (const auto& x : m.aquav.infEmbComb) {
        ec.Append();
        ec.Set(QStringLiteral("cEmbComb"), x.cEmbComb);
    }
    static const QString kCargaVazia[] = {QStringLiteral("1 - Container"), QStringLiteral("2 - Carreta"),
                                          QStringLiteral("3 - Pallet"), QStringLiteral("4 - Outros")};
    TabelaDAMDFe& cv = T(QStringLiteral("InfUnidCargaVazia"));
    for (const auto& x : m.aquav.infUnidCargaVazia) {
        cv.Append();
        cv.Set(QStringLiteral("idUnidCargaVazia"), x.idUnidCargaVazia);
        // The text is chosen by the position of the value in its enumeration, so these four texts
        // must follow that order. The mask keeps the index from 0 to 3 whatever the value: 2 gives
        // "3 - Pallet".
        cv.Set(QStringLiteral("tpUnidCargaVazia"), kCargaVazia[int(x.tpUnidCargaVazia) & 3]);
    }
    TabelaDAMDFe& tv = T(QStringLiteral("InfUnidTranspVazia"));
    for (const auto& x : m.aquav.infUnidTranspVazia) {
        tv.Append();
        tv.Set(QStringLiteral("idUnidTranspVazia"), x.idUnidTranspVazia);
        // Any other kind of transport unit leaves the description empty, though its identification
        // is still listed.
        tv.Set(QStringLiteral("tpUnidTranspVazia"), x.tpUnidTranspVazia == TUnidTransp::utRodoTracao    ? QStringLiteral("1 - Caminhão")
                                                    : x.tpUnidTranspVazia == TUnidTransp::utRodoReboque ? QStringLiteral("2 - Carreta")
                                                                                                        : QString());
    }

    // Insurance, contracting parties and dangerous goods are loaded for version 3.00 alone, not
    // for 3 and above as with the RNTRC. The version is a floating-point number, hence the
    // tolerant comparison.
    if (qFuzzyCompare(m.infMDFe.versao, 3.0)) {
        TabelaDAMDFe& s = T(QStringLiteral("Seg"));
        for (const auto& g : m.seg) {
            s.Append();
            s.Set(QStringLiteral("infResp_respSeg"), RspSegToStr(g.respSeg).toInt());
            s.Set(QStringLiteral("infResp_respSegStr"),
                  g.respSeg == TRspSegMDFe::rsEmitente ? QStringLiteral("EMITENTE") : QStringLiteral("TOMADOR SERVICO"));
            s.Set(QStringLiteral("infResp_CNPJCPF"), FormatarCNPJouCPF(g.CNPJCPF));
            s.Set(QStringLiteral("infSeg_xSeg"), g.xSeg);
            s.Set(QStringLiteral("infSeg_CNPJ"), FormatarCNPJ(g.CNPJ));
            s.Set(QStringLiteral("nApol"), g.nApol);
            QStringList aver;
            for (const auto& a : g.aver)
                aver << a.nAver;
            s.Set(QStringLiteral("nAver"), aver.join(kCrLf));
        }
        TabelaDAMDFe& ct = T(QStringLiteral("Contratantes"));
        // Taken from the road group without looking at the modal.
        for (const auto& c : m.rodo.infANTT.infContratante) {
            ct.Append();
            ct.Set(QStringLiteral("CNPJCPF"), cnpjOuCpf(c.CNPJCPF));
        }
        TabelaDAMDFe& pr = T(QStringLiteral("Peri"));
        // One row for each dangerous product, repeating the key of its document so that the rows
        // can be matched to it. The key is stored as it is, without the grouping used in the
        // documents table. Only CTe and NFe entries are visited.
        const auto perigosos = [&](const QString& ch, const TPeriCTeCollection& itens) {
            for (const auto& x : itens) {
                pr.Append();
                pr.Set(QStringLiteral("Chave"), ch);
                pr.Set(QStringLiteral("nONU"), x.nONU);
                pr.Set(QStringLiteral("xNomeAE"), x.xNomeAE);
                pr.Set(QStringLiteral("xClaRisco"), x.xClaRisco);
                pr.Set(QStringLiteral("grEmb"), x.grEmb);
                pr.Set(QStringLiteral("qTotProd"), x.qTotProd);
                pr.Set(QStringLiteral("qVolTipo"), x.qVolTipo);
            }
        };
        for (const auto& mun : m.infDoc.infMunDescarga) {
            for (const auto& c : mun.infCTe)
                perigosos(c.chCTe, c.peri);
            for (const auto& c : mun.infNFe)
                perigosos(c.chNFe, c.peri);
        }
    }
}

// Loads one row for each event, after emptying the rows of the previous load. It can set
// m_homologacao but does not reset it, so preparaEvento clears that flag before calling.
void TZUDaMDFeDAMDFEFR::CarregaDadosEventos(const TEventoMDFe& eventos)
{
    TabelaDAMDFe& t = T(QStringLiteral("Eventos"));
    t.Limpar();
    for (const auto& item : eventos.Evento) {
        const TInfEvento& e = item.InfEvento;
        const TRetInfEvento& r = item.RetInfEvento;
        const QString ch = RemoverPrefixoChaveAcesso(e.chMDFe);
        t.Append();
        t.Set(QStringLiteral("DescricaoTipoEvento"), TInfEvento::DescricaoTipoEvento(e.tpEvento));
        // Model, series, number and month are cut from the fixed positions of the 44-digit access
        // key, counted from zero, so the prefix has to be removed first. Year and month sit at
        // positions 2 to 5: "2403" there is printed as "03/24".
        t.Set(QStringLiteral("Modelo"), ch.mid(20, 2));
        t.Set(QStringLiteral("Serie"), ch.mid(22, 3));
        t.Set(QStringLiteral("Numero"), ch.mid(25, 9));
        t.Set(QStringLiteral("MesAno"), ch.mid(4, 2) + QLatin1Char('/') + ch.mid(2, 2));
        t.Set(QStringLiteral("Barras"), ch);
        t.Set(QStringLiteral("ChaveAcesso"), FormatarChaveAcesso(ch));
        t.Set(QStringLiteral("cOrgao"), e.cOrgao());
        const bool homologacao = e.tpAmb == TZUDaTipoAmbiente::taHomologacao;
        // A single event from the test environment is enough to mark the whole report, as all
        // events share one print.
        t.Set(QStringLiteral("tpAmb"), homologacao ? QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL") : QStringLiteral("PRODUÇÃO"));
        if (homologacao)
            m_homologacao = true;
        t.Set(QStringLiteral("dhEvento"), e.dhEvento);
        t.Set(QStringLiteral("TipoEvento"), e.TipoEvento());
        t.Set(QStringLiteral("DescEvento"), e.DescEvento());
        t.Set(QStringLiteral("nSeqEvento"), e.nSeqEvento);
        t.Set(QStringLiteral("versaoEvento"), e.versaoEvento);
        t.Set(QStringLiteral("cStat"), r.cStat);
        t.Set(QStringLiteral("xMotivo"), r.xMotivo);
        t.Set(QStringLiteral("nProt"), r.nProt);
        t.Set(QStringLiteral("dhRegEvento"), r.dhRegEvento);
        t.Set(QStringLiteral("xJust"), e.detEvento.xJust);
        t.Set(QStringLiteral("xNome"), e.detEvento.xNome);
        // The CPF is stored only when the event carries one, which keeps an empty value away from
        // the formatter.
        if (!e.detEvento.CPF.isEmpty())
            t.Set(QStringLiteral("CPF"), FormatarCPF(e.detEvento.CPF));
        t.Set(QStringLiteral("nProtEvento"), e.detEvento.nProt);
        t.Set(QStringLiteral("dtEnc"), e.detEvento.dtEnc);
        t.Set(QStringLiteral("cUf"), e.detEvento.cUF);
        t.Set(QStringLiteral("cMun"), e.detEvento.cMun);
    }
}

// Turns a template setting into a template or throws; qual only names the document in the message.
// The setting may be a file name or the text of a template.
ReportTemplate TZUDaMDFeDAMDFEFR::modelo(const QString& arquivo, const QString& qual) const
{
    if (arquivo.trimmed().isEmpty())
        throw EZUDaMDFeDAMDFEFR(QStringLiteral("Caminho do arquivo de impressão do %1 não assinalado.").arg(qual));
    // Anything but a ".fr3" name is the template itself.
    if (arquivo.right(4).toUpper() != QLatin1String(".FR3"))
        return ReportTemplate::parse(arquivo, QStringLiteral("DAMDFE"));
    // An absolute path must exist as given, while a relative one is looked up through the template
    // folder. Both failures end in an empty path, which is reported below with the name that was
    // asked for.
    const QString caminho = QDir::isAbsolutePath(arquivo) ? (QFileInfo::exists(arquivo) ? arquivo : QString())
                                                          : TemplateLocator(PastaModelos).find(arquivo);
    if (caminho.isEmpty())
        throw EZUDaMDFeDAMDFEFR(QStringLiteral("Caminho do arquivo de impressão do %1 \"%2\" inválido.").arg(qual, arquivo));
    return ReportTemplate::load(caminho);
}

bool TZUDaMDFeDAMDFEFR::cancelado(const TMDFe* m) const
{
    // Either the Cancelada property or the manifest's own status 101 marks the print as cancelled.
    // With no manifest, the property alone decides.
    return Cancelada || (m && m->procMDFe.cStat == 101);
}

// Prepares one manifest and appends it to the book. With limpar the book starts anew; without it
// the earlier manifests are kept.
void TZUDaMDFeDAMDFEFR::preparaUm(const ReportTemplate& modelo, const TMDFe& m, bool limpar)
{
    if (limpar) {
        // The reports go before the tables because they hold plain pointers into those copies.
        m_livro->clear();
        m_copias.clear();
    }
    CarregaDados(m);
    Report r {modelo};
    // The report reads from a private copy, since the working tables are refilled for the next
    // manifest while this report is still in the book.
    auto copia = std::make_unique<std::vector<TabelaDAMDFe>>();
    for (const auto& t : m_tabelas)
        copia->push_back(*t);
    // Addresses are taken in a second loop, once the vector is complete; adding another table
    // could move the elements and leave the report with dangling pointers.
    for (const auto& t : *copia)
        r.setDataSource(t.nome(), &t);
    m_copias.push_back(std::move(copia));
    r.setMargins(QMarginsF(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior));
    r.setVariable(QStringLiteral("CANCELADO"), cancelado(&m));
    r.setVariable(QStringLiteral("ENCERRADO"), Encerrado);
    r.setVariable(QStringLiteral("PREVISAO"), false);
    r.setVariable(QStringLiteral("MUNDESCARGA"), ExibirMunicipioDescarregamento);
    const QString qr = m.infMDFeSupl.qrCodMDFe.trimmed();
    // Without a code, or in a template lacking this object, nothing is hooked. The text is
    // captured by value, and the hook must be in place before prepare() runs.
    if (!qr.isEmpty() && r.hasObject(QStringLiteral("ImgQrCode")))
        r.onBeforePrint(QStringLiteral("ImgQrCode"), [qr](PrintedObject& o) { o.picture = qrCodeImage(qr); });
    r.prepare();
    m_livro->append(std::move(r));
}

// With a manifest it prepares that one alone; with null it prepares the whole list of the
// component. It returns null when that list is empty, and throws when the template is unusable or
// when null is passed with no component set.
ReportDocument* TZUDaMDFeDAMDFEFR::prepara(const TMDFe* AMDFe)
{
    const ReportTemplate t = modelo(FastFile, QStringLiteral("DAMDFe"));
    if (AMDFe) {
        preparaUm(t, *AMDFe, true);
        return m_livro.get();
    }
    if (!m_componente)
        throw EZUDaMDFeDAMDFEFR(QStringLiteral("Propriedade ZUDaMDFe não assinalada."));
    TManifestos& lista = m_componente->Manifestos();
    // Only the first manifest clears the book, so all of them end up in it, report i matching item
    // i. ImprimirDAMDFePDF depends on this match.
    for (int i = 0; i < lista.Count(); ++i)
        preparaUm(t, lista.Items(i).MDFe, i == 0);
    return lista.Count() > 0 ? m_livro.get() : nullptr;
}

// Prepares a single report with all events of the component. Unlike prepara it never returns null:
// a missing component or an empty event list throws, and its callers use the result without a
// test.
ReportDocument* TZUDaMDFeDAMDFEFR::preparaEvento()
{
    const ReportTemplate t = modelo(FastFileEvento, QStringLiteral("EVENTO"));
    if (!m_componente)
        throw EZUDaMDFeDAMDFEFR(QStringLiteral("Propriedade ZUDaMDFe não assinalada."));
    const TEventoMDFe& eventos = m_componente->EventoMDFe();
    if (eventos.Evento.isEmpty())
        throw EZUDaMDFeDAMDFEFR(QStringLiteral("Evento não foi assinalado."));
    // Must come before the load, which only ever turns the flag on; otherwise a test event printed
    // earlier would mark later production events.
    m_homologacao = false;
    CarregaDadosEventos(eventos);
    // The manifest's own data when the component holds it; never another manifest's left from an earlier print.
    const TMDFe* m = m_componente->Manifestos().Count() > 0 ? &m_componente->Manifestos().Items(0).MDFe : nullptr;
    if (m)
        CarregaDados(*m);
    else
        LimpaDados();
    // The same rules as in preparaUm hold here: reports are dropped before their tables, and
    // addresses are taken only from a finished copy.
    m_livro->clear();
    m_copias.clear();
    Report r {t};
    auto copia = std::make_unique<std::vector<TabelaDAMDFe>>();
    for (const auto& tab : m_tabelas)
        copia->push_back(*tab);
    for (const auto& tab : *copia)
        r.setDataSource(tab.nome(), &tab);
    m_copias.push_back(std::move(copia));
    r.setMargins(QMarginsF(MargemEsquerda, MargemSuperior, MargemDireita, MargemInferior));
    r.setVariable(QStringLiteral("CANCELADO"), cancelado(m));
    r.setVariable(QStringLiteral("ENCERRADO"), Encerrado);
    r.setVariable(QStringLiteral("PREVISAO"), false);
    r.setVariable(QStringLiteral("MUNDESCARGA"), ExibirMunicipioDescarregamento);
    // This variable is set only for test events, so in other cases the template finds it not set
    // by this code.
    if (m_homologacao)
        r.setVariable(QStringLiteral("HOMOLOGACAO"), true);
    r.prepare();
    m_livro->append(std::move(r));
    return m_livro.get();
}

ReportDocument* TZUDaMDFeDAMDFEFR::PreparedReport(const TMDFe* AMDFe)
{
    // A blank template setting gives null here, where prepara would throw. Other template errors
    // still throw.
    return FastFile.trimmed().isEmpty() ? nullptr : prepara(AMDFe);
}

ReportDocument* TZUDaMDFeDAMDFEFR::PreparedReportEvento()
{
    // The same rule for events: null when no template is set, an exception for a missing component
    // or event.
    return FastFileEvento.trimmed().isEmpty() ? nullptr : preparaEvento();
}

void TZUDaMDFeDAMDFEFR::mostra(ReportDocument& d, bool evento)
{
    // The document name names the manifest's job only.
    const auto o = opcoesImpressao(Impressora, NumCopias, MostraSetup, evento ? QString() : NomeDocumento.trimmed());
    // The output reports failure as a text, empty on success; it is turned into an exception here
    // so that callers need not look at a result.
    if (const QString erro = Saida.mostra(d, MostraPreview, o); !erro.isEmpty())
        throw EZUDaMDFeDAMDFEFR(erro);
}

void TZUDaMDFeDAMDFEFR::ImprimirDAMDFe(const TMDFe* AMDFe)
{
    // An empty list of manifests prints nothing and raises no error.
    if (ReportDocument* d = prepara(AMDFe))
        mostra(*d);
}

// Builds the PDF folder in three steps: the default when none is set, the optional dated or
// per-issuer part, and last the closing slash. The slash comes last because the previous step may
// return a path without one; either kind of slash is accepted.
QString TZUDaMDFeDAMDFEFR::PastaPDF() const
{
    QString p = PathPDF.trimmed();
    if (p.isEmpty())
        p = QStringLiteral("pdf/");
    if (UsaSeparadorPathPDF)
        p = GetSeparadorPathPDF(p);
    if (!p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('/');
    return p;
}

QString TZUDaMDFeDAMDFEFR::GetSeparadorPathPDF(const QString& APath) const
{
    // Without a component or a manifest there is nothing to build the subfolders from, so the path
    // comes back unchanged.
    if (!m_componente || m_componente->Manifestos().Count() == 0)
        return APath;
    const TMDFe& m = m_componente->Manifestos().Items(0).MDFe;
    auto& arquivos = m_componente->Configuracoes().Arquivos();
    const QDate data = arquivos.EmissaoPathMDFe ? m.Ide.dhEmi.date() : QDate::currentDate();
    return arquivos.GetPath(APath, QStringLiteral("MDFe"), m.emit.CNPJCPF, m.emit.IE, data, QStringLiteral("MDFe"));
}

// Gives the full path of a PDF and creates its folder. A filled NomeDocumento takes the place of
// both the key and the suffix.
QString TZUDaMDFeDAMDFEFR::arquivoNaPasta(const QString& chave, const QString& sufixo)
{
    QString nome;
    if (NomeDocumento.trimmed().isEmpty()) {
        // The key comes from a stored document: only its digits ever make a file name.
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,60}$"));
        // An empty key is refused too, so a manifest without an identification cannot be exported
        // to a folder unless NomeDocumento is set.
        if (!digitos.match(chave).hasMatch())
            throw EZUDaMDFeDAMDFEFR(QStringLiteral("Identificação imprópria para nome de arquivo: %1").arg(chave));
        nome = chave + sufixo;
    } else {
        // Any folder in the given name is dropped, as PastaPDF alone decides the place, and .pdf
        // is added only when there is no extension: "notas/lote" becomes "lote.pdf".
        nome = QFileInfo(NomeDocumento.trimmed()).fileName();
        if (QFileInfo(nome).suffix().isEmpty())
            nome += QStringLiteral(".pdf");
    }
    QString pasta = PastaPDF();
    // Qt works with forward slashes on all platforms, so a path typed in the Windows manner is
    // converted before the folder is created.
    pasta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(pasta);
    return QDir(pasta).filePath(nome);
}

namespace {

PdfOptions opcoesPdf(const QString& sistema, bool evento)
{
    PdfOptions o;
    o.title = evento ? QStringLiteral("Manifesto de Documento Eletrônico - Evento") : QStringLiteral("Manifesto de Documento Eletrônico");
    o.subject = o.title;
    o.keywords = o.title;
    o.author = sistema;
    o.creator = sistema;
    return o;
}

} // namespace

// Exports to the PDF folder and leaves the path in m_arquivoPDF; after a list it holds the path of
// the last file written.
void TZUDaMDFeDAMDFEFR::ImprimirDAMDFePDF(const TMDFe* AMDFe)
{
    ReportDocument* d = prepara(AMDFe);
    if (!d)
        return;
    if (AMDFe) {
        m_arquivoPDF = arquivoNaPasta(RemoverPrefixoChaveAcesso(AMDFe->infMDFe.Id), QStringLiteral("-mdfe.pdf"));
        exportPdf(*d, m_arquivoPDF, opcoesPdf(Sistema, false));
        return;
    }
    // One file per manifest of the list, each with that manifest's pages.
    TManifestos& lista = m_componente->Manifestos();
    // The component is known to be set here, since prepara throws without one when no manifest is
    // passed. The second bound keeps the index within the reports really in the book.
    for (int i = 0; i < lista.Count() && i < m_livro->reportCount(); ++i) {
        m_arquivoPDF = arquivoNaPasta(RemoverPrefixoChaveAcesso(lista.Items(i).MDFe.infMDFe.Id), QStringLiteral("-mdfe.pdf"));
        exportPdf(m_livro->report(i), m_arquivoPDF, opcoesPdf(Sistema, false));
    }
}

// A stream receives the whole book as one PDF, so a list of manifests comes out together instead
// of in separate files. Nothing is written when the list is empty, and m_arquivoPDF is left as it
// was.
void TZUDaMDFeDAMDFEFR::ImprimirDAMDFePDF(QIODevice& AStream, const TMDFe* AMDFe)
{
    if (ReportDocument* d = prepara(AMDFe))
        exportPdf(*d, AStream, opcoesPdf(Sistema, false));
}

// The manifest argument is ignored; events and manifest data are both taken from the component.
void TZUDaMDFeDAMDFEFR::ImprimirEVENTO(const TMDFe*)
{
    if (ReportDocument* d = preparaEvento())
        mostra(*d, true);
}

void TZUDaMDFeDAMDFEFR::ImprimirEVENTOPDF(const TMDFe*)
{
    ReportDocument* d = preparaEvento();
    // The file is named after the first event, though the pages cover them all. Taking the first
    // is valid only because preparaEvento has already thrown if there were no component or no
    // events, so the call order matters.
    m_arquivoPDF = arquivoNaPasta(RemoverPrefixoChaveAcesso(m_componente->EventoMDFe().Evento.first().InfEvento.Id),
                                  QStringLiteral("-procEventoMDFe.pdf"));
    exportPdf(*d, m_arquivoPDF, opcoesPdf(Sistema, true));
}

void TZUDaMDFeDAMDFEFR::ImprimirEVENTOPDF(QIODevice& AStream, const TMDFe*)
{
    // The result can be used directly because preparaEvento throws instead of returning null.
    exportPdf(*preparaEvento(), AStream, opcoesPdf(Sistema, true));
}

} // namespace kiv::fiscal::mdfe
