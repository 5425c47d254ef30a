/*
 * Finds or fetches the NF-e behind a new incoming invoice and supplies the column values its
 * record starts with. The folder search and the download both work through the caller's TZUDaNFe
 * and clear its loaded documents, so a caller cannot count on what it had loaded there before. The
 * download goes in a fixed order: key check, acknowledgement event, fetch by key, file lookup,
 * duplicate check. Failures of the web service calls come back as messages in the result, not as
 * exceptions. The value lists are only built here; gravaValoresNfEntrada turns such a list into an
 * update of an existing row.
 */
#include "purchasing/custos/NovaNfEntrada.h"

#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <exception>

namespace kiv::purchasing::custos {

using fiscal::nfe::TZUDaNFe;

namespace {

QString texto(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Accepts ASCII 0 to 9 only, where QChar::isDigit would also let digits of other scripts through.
// An empty text passes, so the caller has to check the length as well.
bool soDigitos(const QString& t)
{
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QList<LinhaLocalizaNfe> pesquisaXmls(TZUDaNFe& nfe, const QString& pasta, const QString& filtro)
{
    QList<LinhaLocalizaNfe> linhas;
    const QDir dir(pasta);
    // Without QDir::CaseSensitive the pattern also finds "NOTA.XML", whereas the name filter in
    // the loop is case-sensitive: "nota" does not match that file.
    const QFileInfoList arquivos =
        dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    const QString f = filtro.trimmed();
    for (const QFileInfo& arq : arquivos) {
        // The filter looks at the file name only.
        if (!f.isEmpty() && !arq.fileName().contains(f))
            continue;
        // Each file is loaded into the same component, so the previous document has to go first;
        // otherwise Items(0) below would still be the first file's invoice.
        nfe.NotasFiscais().Clear();
        try {
            if (!nfe.NotasFiscais().LoadFromFile(arq.filePath(), false))
                continue;
        } catch (const std::exception&) {
            continue;   // not an NF-e document
        }
        if (nfe.NotasFiscais().Count() == 0)
            continue;
        // This refers into the component and holds only until the next Clear, so the row copies
        // what it needs. Just the first NF-e of a file is listed.
        const auto& doc = nfe.NotasFiscais().Items(0).NFe;
        linhas << LinhaLocalizaNfe {
            .data = QLocale().toString(doc.Ide.dEmi.date(), QLocale::ShortFormat),
            .fornecedor = doc.Emit.xFant,
            .numero = QString::number(doc.Ide.nNF),
            .xml = arq.fileName(),
        };
    }
    return linhas;
}

ResultadoSefaz baixaXmlSefaz(TZUDaNFe& nfe, const PedidoSefaz& pedido,
                             const std::function<bool(const QString& chave)>& jaEntrou)
{
    ResultadoSefaz r;
    const QString chave = pedido.chave.trimmed();
    // The author's state is the key's first two digits; a key that is not 44 digits goes nowhere.
    if (chave.size() != 44 || !soDigitos(chave)) {
        r.mensagens << ResultadoSefaz::Mensagem {kChaveInvalida, true};
        return r;
    }
    // For a key starting "3524..." this gives 35. The check above guarantees two digits here, so
    // the conversion cannot fail.
    const int ufAutor = chave.left(2).toInt();

    nfe.NotasFiscais().Clear();
    // Events left from an earlier use of the component would be sent along with this one, and the
    // first result read below might then not be about this key.
    nfe.EventoNFe().Evento.clear();
    auto& e = nfe.EventoNFe().New().InfEvento;
    e.setcOrgao(91);
    e.chNFe = chave;
    e.CNPJ = pedido.cnpjEmpresa;
    e.dhEvento = pedido.agora;
    e.tpEvento = fiscal::TZUDaTipoEvento::teManifDestCiencia;
    // A failed send ends the attempt, while an event that was answered with another status only
    // adds a message and the download is still tried.
    try {
        nfe.EnviarEvento(1);
    } catch (const std::exception& ex) {
        r.mensagens << ResultadoSefaz::Mensagem {QStringLiteral("Erro ao enviar evento de ciência da operação. ") + texto(ex)};
        return r;
    }
    try {
        const auto& resultados = nfe.WebServices().EnvEvento.EventoRetorno().retEvento;
        // An empty answer is thrown so that it leaves through the same handler as a failure to
        // read it; first() must not be called on an empty list.
        if (resultados.isEmpty())
            throw std::runtime_error("sem resultado do evento");
        const auto& res = resultados.first();
        // 135 registered, 573 already registered: both let the download go on quietly.
        if (res.cStat != 135 && res.cStat != 573)
            r.mensagens << ResultadoSefaz::Mensagem {QString::number(res.cStat) + QStringLiteral(" - ") + res.xMotivo};
    } catch (const std::exception& ex) {
        r.mensagens << ResultadoSefaz::Mensagem {QStringLiteral("Erro ao fazer o download da NFe. ") + texto(ex)};
        return r;
    }

    // The documents are cleared again before the download, so that nothing loaded stays in the
    // component while it fetches.
    nfe.NotasFiscais().Clear();
    // The component is the program's: its own settings come back once the download is done.
    struct Salvamento {
        // The member initialisers read the current settings when the object is created, so it must
        // stand before the assignments below. The destructor puts them back on every way out,
        // including the early returns and an exception thrown by jaEntrou.
        TZUDaNFe& nfe;
        bool webServices = nfe.Configuracoes().WebServices().Salvar;
        bool arquivos = nfe.Configuracoes().Arquivos().Salvar;
        QString pasta = nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload;
        ~Salvamento()
        {
            nfe.Configuracoes().WebServices().Salvar = webServices;
            nfe.Configuracoes().Arquivos().Salvar = arquivos;
            nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = pasta;
        }
    } salvamento {nfe};
    nfe.Configuracoes().WebServices().Salvar = true;
    nfe.Configuracoes().Arquivos().Salvar = true;
    nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = pedido.pastaDownload;
    try {
        nfe.DistribuicaoDFePorChaveNFe(ufAutor, pedido.cnpjEmpresa, chave);
    } catch (const std::exception& ex) {
        r.mensagens << ResultadoSefaz::Mensagem {texto(ex)};
        return r;
    }
    QString arquivo = QDir(pedido.pastaDownload).filePath(chave + QStringLiteral("-nfe.xml"));
    if (!QFileInfo::exists(arquivo)) {
        // The component may keep the download in a subfolder of its settings.
        arquivo.clear();
        // Only an exact file name that also exists on disk counts, so other documents listed by
        // the same answer are passed over. If several match, the last one is taken.
        for (const QString& a : nfe.WebServices().DistribuicaoDFe.ListaArqs)
            if (QFileInfo(a).fileName() == chave + QStringLiteral("-nfe.xml") && QFileInfo::exists(a))
                arquivo = a;
    }
    if (arquivo.isEmpty()) {
        r.mensagens << ResultadoSefaz::Mensagem {kNaoBaixou};
        return r;
    }
    // The check is optional: an empty function skips it. It comes after the download, so a refused
    // invoice leaves its XML in the folder, but r.arquivo stays empty and ok stays false.
    if (jaEntrou && jaEntrou(chave)) {
        r.mensagens << ResultadoSefaz::Mensagem {kJaDeuEntrada, true};
        return r;
    }
    r.ok = true;
    r.arquivo = arquivo;
    return r;
}

bool nfEntradaComChave(platform::db::Connection& conn, const QString& chave)
{
    // The prefix is stripped in any letter case and both forms are then searched, so "NFe35..."
    // and "35..." find the same record whichever way it was stored.
    QString bare = chave.trimmed();
    if (bare.startsWith(QLatin1String("NFe"), Qt::CaseInsensitive))
        bare = bare.mid(3);
    const platform::db::Params p {{QStringLiteral("chave"), bare}, {QStringLiteral("prefixada"), QString(QStringLiteral("NFe") + bare)}};
    const auto r = conn.exec(QStringLiteral("select 1 from nf_entrada where chave = :chave or chave = :prefixada limit 1"),
                             p, platform::db::Repeat::IfSafe);
    return r.rows() > 0;
}

ValoresNf valoresManual(const QDate& hoje)
{
    ValoresNf v {{QStringLiteral("status"), QStringLiteral("ENTRADA")},
                 {QStringLiteral("tipo_entrada"), QStringLiteral("MANUAL")},
                 {QStringLiteral("analise"), QStringLiteral("NAO")},
                 {QStringLiteral("data_emissao"), hoje}};
    // The amount columns start at 0 rather than null, so a manual invoice has a number in each of
    // them before anything is typed.
    for (const char* c : {"vfrete", "vseg", "voutro", "vnf", "vprod", "vipi", "vdesc", "vst"})
        v.append({QString::fromLatin1(c), 0});
    return v;
}

ValoresNf valoresImportado(const QTime& horaServidor, const QString& xml)
{
    return {{QStringLiteral("status"), QStringLiteral("ENTRADA")},
            {QStringLiteral("tipo_entrada"), QStringLiteral("XML")},
            {QStringLiteral("analise"), QStringLiteral("NAO")},
            {QStringLiteral("hora_saida"), horaServidor},
            {QStringLiteral("xml"), xml}};
}

void gravaValoresNfEntrada(platform::db::Connection& conn, int idNfEntrada, const QList<std::pair<QString, QVariant>>& valores)
{
    QStringList sets;
    platform::db::Params p {{QStringLiteral("id"), idNfEntrada}};
    for (const auto& [coluna, valor] : valores) {
        // A pair for vnf becomes "vnf = :vnf". The name goes into the statement as text and is
        // also the parameter's name, so it must be a plain column name, and not "id", which
        // already carries the row's key.
        sets << coluna + QStringLiteral(" = :") + coluna;
        p.add(coluna) = valor;
    }
    conn.execSql(QStringLiteral("update nf_entrada set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where id_nf_entrada = :id"),
                 p);
}

} // namespace kiv::purchasing::custos
