/*
 * Fills a TNFe from the INI form of an NF-e. LerIni parses the text, settles the layout version,
 * then runs the steps of Leitura over the header groups before handing the items and the closing
 * groups to lerItens and lerTotaisEFechamento. The steps share the same input and document, and
 * their order counts: emitente completes identification fields that identificacao left open.
 * Settings of the reader stand in for a version, environment or emission type the text does not
 * give.
 */
#include "fiscal/nfe/ini/TNFeIniReader.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/nfe/NFeConversao.h"
#include "fiscal/nfe/ini/NFeIniFechamento.h"
#include "fiscal/nfe/ini/NFeIniItens.h"
#include "fiscal/nfe/ini/NFeIniTabelas.h"
#include "platform/ini/IniString.h"

namespace kiv::fiscal::nfe {

using namespace ini;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// Strips punctuation and spaces and raises letters to upper case, so "12.ab-3" becomes "12AB3".
// Letters are kept, not digits alone; accented ones are dropped.
QString letrasEDigitos(const QString& s)
{
    QString out;
    for (const QChar c : s)
        if (c.isDigit() || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z') || (c.toLatin1() >= 'a' && c.toLatin1() <= 'z'))
            out += c.toUpper();
    return out;
}

// The section under its current name when present, else under its older name.
QString secaoOuAntiga(const IniEntrada& in, const char* atual, const char* antiga)
{
    return in.existe(S(atual)) ? S(atual) : S(antiga);
}

// Walks the state codes from 11 to 53 and compares abbreviations without regard to case or outer
// spaces. An empty or unknown state gives 0.
int codigoUF(const QString& uf)
{
    for (int c = 11; c <= 53; ++c)
        if (!uf.isEmpty() && CodigoUFToSigla(c).compare(uf.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

class Leitura {
public:
    Leitura(const IniEntrada& in, TNFe& nfe, const TNFeIniReader& r) : in(in), nfe(nfe), r(r) {}

    void identificacao()
    {
        const QString sec = secaoOuAntiga(in, "Identificacao", "ide");
        TIde& ide = nfe.Ide;
        lerCampos(in, sec, ide, tabelaIde());
        bool ok = false;
        // The default is turned into text so that it passes through the same conversion as a value
        // from the file. Both lines must follow lerCampos, whose table leaves these two fields
        // alone.
        ide.tpAmb = CodigoToTipoAmbiente(ok, in.texto(sec, {S("tpAmb")}, QString::number(r.Ambiente)));
        ide.tpEmis = CodigoToTipoEmissao(ok, in.texto(sec, {S("tpEmis")}, QString::number(r.tpEmis)));
        lerCampos(in, sec, ide.gCompraGov, tabelaCompraGov());
        // These references are numbered keys inside the identification section, not sections of
        // their own. This list ends at the first absent key, the next one at the first empty
        // value.
        for (int i = 1; i <= 99; ++i) {
            const QString chave = secaoNumerada(S("refDFeAnt"), i, 2);
            if (!in.tem(sec, chave))
                break;
            ide.gCompraGov.refDFeAnt.New().refDFEChave = in.texto(sec, {chave});
        }
        for (int i = 1; i <= 99; ++i) {
            const QString v = in.texto(sec, {secaoNumerada(S("refNFe"), i, 2)});
            if (v.isEmpty())
                break;
            ide.gPagAntecipado.refNFe.New().refDFEChave = v;
        }
    }

    void referencias()
    {
        for (int i = 1; i <= 999; ++i) {
            const QString sec = secaoNumerada(S("NFref"), i, 3);
            QString tipo = in.texto(sec, {S("Tipo")}).toUpper();
            if (tipo.isEmpty() || tipo == QLatin1String("FIM")) {
                tipo.clear();
                // Used when Tipo is empty or FIM; the first filled key decides. IE has to come
                // before CNPJ, since a producer's note carries both: CNPJ with IE gives NFP, CNPJ
                // alone gives NF. If no key is filled, the list ends.
                static const std::pair<const char*, const char*> inferencia[] = {
                    {"refNFe", "NFE"}, {"refNFeSig", "NFE"}, {"refCTe", "CTE"},
                    {"nECF", "ECF"},   {"IE", "NFP"},        {"CNPJ", "NF"}};
                for (const auto& [chave, kind] : inferencia) {
                    if (!in.texto(sec, {S(chave)}).isEmpty()) {
                        tipo = S(kind);
                        break;
                    }
                }
                if (tipo.isEmpty())
                    break;
            }
            TNFrefCollectionItem& ref = nfe.Ide.NFref.New();
            if (tipo == QLatin1String("NFE") || tipo == QLatin1String("SAT")) {
                ref.refNFe = in.texto(sec, {S("refNFe")});
                ref.refNFeSig = in.texto(sec, {S("refNFeSig")});
            } else if (tipo == QLatin1String("NF")) {
                lerCampos(in, sec, ref.RefNF, tabelaRefNF());
            } else if (tipo == QLatin1String("NFP")) {
                lerCampos(in, sec, ref.RefNFP, tabelaRefNFP());
            } else if (tipo == QLatin1String("CTE")) {
                ref.refCTe = in.texto(sec, {S("refCTe")});
            } else if (tipo == QLatin1String("ECF")) {
                // "modelo" too: it is the key the writer gives the model
                bool ok = false;
                const QString m = in.texto(sec, {S("mod"), S("ModECF"), S("modelo")});
                ref.RefECF.modelo = StrToECFModRef(ok, m);
                // A second try in upper case, so a model typed as 2d is still matched as 2D.
                if (!ok)
                    ref.RefECF.modelo = StrToECFModRef(ok, m.toUpper());
                ref.RefECF.nECF = in.texto(sec, {S("nECF")});
                ref.RefECF.nCOO = in.texto(sec, {S("nCOO")});
            }
        }
    }

    void emitente()
    {
        const QString sec = secaoOuAntiga(in, "Emitente", "emit");
        lerCampos(in, sec, nfe.Emit, tabelaEmit());
        lerCampos(in, sec, nfe.Emit.EnderEmit, tabelaEnderEmit());
        // Needs the address read just above: without a cUF key the code comes from the issuer's
        // state. The municipality below is replaced just when identification left it at 0, and
        // falls back to the issuer's own cMun.
        nfe.Ide.cUF = inteiroDeIni(in.texto(sec, {S("cUF")}, QString::number(codigoUF(nfe.Emit.EnderEmit.UF))), 0);
        if (nfe.Ide.cMunFG == 0)
            nfe.Ide.cMunFG = inteiroDeIni(in.texto(sec, {S("cMunFG"), S("CidadeCod")},
                                                   QString::number(nfe.Emit.EnderEmit.cMun)),
                                          0);
    }

    void partes()
    {
        if (!in.texto(S("Avulsa"), {S("CNPJ")}).isEmpty())
            lerCampos(in, S("Avulsa"), nfe.Avulsa, tabelaAvulsa());
        const QString dest = secaoOuAntiga(in, "Destinatario", "dest");
        lerCampos(in, dest, nfe.Dest, tabelaDest());
        // The cast gives the recipient's address the type the shared table is declared for. The
        // pickup and delivery places below are cast to TLocal for the same reason.
        lerCampos(in, dest, static_cast<TenderEmit&>(nfe.Dest.EnderDest), tabelaEnderDest());
        if (!in.texto(S("Retirada"), {S("xLgr")}).isEmpty())
            lerCampos(in, S("Retirada"), static_cast<TLocal&>(nfe.Retirada), tabelaLocal());
        if (!in.texto(S("Entrega"), {S("xLgr")}).isEmpty())
            lerCampos(in, S("Entrega"), static_cast<TLocal&>(nfe.Entrega), tabelaLocal());
    }

    void autorizados()
    {
        for (int i = 1; i <= 99; ++i) {
            QString v;
            // Each number is tried with three digits and then with two, so texts using either
            // width are read. A value with no letter or digit counts as empty and ends the list.
            for (const int largura : {3, 2}) {
                v = letrasEDigitos(in.texto(secaoNumerada(S("autXML"), i, largura), {S("CNPJ"), S("CPF"), S("CNPJCPF")}));
                if (!v.isEmpty())
                    break;
            }
            if (v.isEmpty())
                break;
            nfe.autXML.New().CNPJCPF = v;
        }
    }

private:
    // All three are references, so a Leitura must not outlive the input, document and reader it
    // was built from; LerIni keeps it as a local.
    const IniEntrada& in;
    TNFe& nfe;
    const TNFeIniReader& r;
};

} // namespace

// NFe must point to a document before the call, since it is dereferenced without a test. Lists are
// appended to and not cleared, so the document should start out empty. The result is true on the
// one return path and says nothing about which sections were found.
bool TNFeIniReader::LerIni(const QString& AIniString)
{
    const platform::IniFile arquivo = platform::iniDe(AIniString);
    const IniEntrada in(arquivo);
    TNFe& nfe = *NFe;

    // Set before the other groups, with the reader's VersaoDF as the default when the text names
    // no version.
    nfe.infNFe.Versao = decimalDeIni(in.texto(S("infNFe"), {S("versao")}, VersaoDFToStr(VersaoDF))).toDouble();
    Leitura l(in, nfe, *this);
    l.identificacao();
    l.referencias();
    l.emitente();
    l.partes();
    l.autorizados();
    lerItens(in, nfe);
    lerTotaisEFechamento(in, nfe);
    return true;
}

} // namespace kiv::fiscal::nfe
