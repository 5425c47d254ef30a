/*
 * Gives a document component its working services: it hands the settings to the TLS facade, finds
 * web-service addresses in an INI table, picks schema files by version, saves XML files and sends
 * mail. The parsed table and the list of schema files are read when first needed and then kept in
 * the object. Gravar writes at once, or into m_lote while a GravacaoEmLote is open, and Concluir
 * then writes that batch. Save errors go through the log hook, which may mark them as handled; the
 * code then carries on after the failure, so callers have to look at the result.
 */
#include "fiscal/base/TZUDaDFe.h"

#include <QBuffer>

#include "fiscal/base/FiscalAuxiliar.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/ini/LocalTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QXmlStreamReader>
#include <algorithm>

// Declared outside the namespace because the definitions are global. The text is read up to its
// terminating zero.
extern const char kZUDaNFeServicosIni[];
extern const char kZUDaMDFeServicosIni[];

namespace kiv::fiscal {

namespace {

QString declaracaoUtf8() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"); }

} // namespace

// The name is matched without regard to case; an unknown one gives a null string, not an error.
QString RecursoServicos(const QString& nome)
{
    if (nome.compare(QLatin1String("ZUDaNFeServicos"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(kZUDaNFeServicosIni);
    if (nome.compare(QLatin1String("ZUDaMDFeServicos"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(kZUDaMDFeServicosIni);
    return {};
}

QString FormatarVersao(double versao) { return QString::number(versao, 'f', 2); }

// The files a batch keeps until it ends, and their folders.
struct TZUDaDFe::Lote {
    std::vector<platform::RecordFile> arquivos;
    QStringList pastas;
};

TZUDaDFe::TZUDaDFe() : TZUDaDFe([](TZUDaDFe* o) { return std::make_unique<TConfiguracoes>(o); }) {}

// A factory is passed in because a virtual call made here would not reach a descendant's override.
// It receives a component still under construction: m_ssl already exists, but m_configuracoes is
// null until the factory returns, so the new configuration must not call Configuracoes() from its
// constructor.
TZUDaDFe::TZUDaDFe(const std::function<std::unique_ptr<TConfiguracoes>(TZUDaDFe*)>& criarConfiguracoes)
{
    m_ssl = std::make_unique<TDFeSSL>();
    m_configuracoes = criarConfiguracoes(this);
    Inicializar();
}

// Defined here and not in the header because unique_ptr needs the complete Lote to delete it.
TZUDaDFe::~TZUDaDFe() = default;

// Runs once, from the constructor. It copies values, so a setting changed later does not reach
// m_ssl through here.
void TZUDaDFe::Inicializar()
{
    TConfiguracoes& c = *m_configuracoes;
    TCertificadosConf& cert = c.Certificados();
    m_ssl->setURLPFX(cert.URLPFX());
    m_ssl->setArquivoPFX(cert.ArquivoPFX());
    m_ssl->setDadosPFX(cert.DadosPFX());
    m_ssl->NameSpaceURI = GetNameSpaceURI();
    m_ssl->setNumeroSerie(cert.NumeroSerie());
    m_ssl->setSenha(cert.Senha());
    m_ssl->ProxyHost = c.WebServices().ProxyHost();
    m_ssl->ProxyPort = c.WebServices().ProxyPort();
    m_ssl->ProxyUser = c.WebServices().ProxyUser();
    m_ssl->setProxyPass(c.WebServices().ProxyPass().toUtf8());
    m_ssl->TimeOut = c.WebServices().TimeOut();
    m_ssl->TimeOutPorThread = c.WebServices().TimeOutPorThread();
    m_ssl->setSSLCryptLib(c.Geral().SSLCryptLib());
    m_ssl->setSSLHttpLib(c.Geral().SSLHttpLib());
    m_ssl->setSSLXmlSignLib(c.Geral().SSLXmlSignLib());
}

void TZUDaDFe::FazerLog(const QString& Msg, bool& Tratado)
{
    // Reset before the hook runs, so with no hook or an empty message the error counts as not
    // handled.
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

// Returns normally when the hook handles the error, so code after a call must be ready to go on.
// With Msg "Erro ao salvar." and an inner error "disco cheio", both texts are joined by a line
// break; the log line gets the "ERRO: " prefix, the raised exception does not.
void TZUDaDFe::GerarException(const QString& Msg, const std::exception* E)
{
    QString texto = Msg;
    if (E) {
        const auto* z = dynamic_cast<const EZUDaException*>(E);
        const QString msgE = z ? z->message() : QString::fromUtf8(E->what());
        texto = Msg.isEmpty() ? msgE : Msg + QStringLiteral("\r\n") + msgE;
    }
    bool tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + texto, tratado);
    if (!tratado)
        throw ZADOdUVuDuriduvor(texto);
}

namespace {

// `pasta` ends in a separator, and `arquivo` is the full path that starts with it.
struct Gravacao {
    QString pasta;
    QString arquivo;
    QByteArray bytes;
};

// Where the file goes and its bytes, UTF-8 with the declaration.
Gravacao prepararGravacao(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath,
                          bool ConteudoEhUTF8, const QString& pathSalvar)
{
    const QFileInfo info(NomeArquivo);
    if (info.fileName().isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("Nome de arquivo não informado"));
    // A folder inside the name wins, then aPath, then the configured path. The separators are
    // looked for first because QFileInfo::path() gives "." for a bare name, which would hide the
    // other two.
    QString pasta = NomeArquivo.contains(QLatin1Char('/')) || NomeArquivo.contains(QLatin1Char('\\'))
                        ? info.path()
                        : QString();
    if (pasta.isEmpty())
        pasta = aPath;
    if (pasta.isEmpty())
        pasta = pathSalvar;
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    QString conteudo = ConteudoXML;
    conteudo.remove(QStringLiteral("<-><->"));
    // Text that already declares UTF-8 keeps its declaration. Otherwise one is put in front, and a
    // declaration of another encoding is taken off first unless the caller passed ConteudoEhUTF8;
    // content passed with that flag is expected to carry none.
    if (!ConteudoEhUTF8 || DeclaraUtf8(conteudo)) {
        if (!DeclaraUtf8(conteudo))
            conteudo = declaracaoUtf8() + SemDeclaracaoXml(conteudo);
    } else {
        conteudo = declaracaoUtf8() + conteudo;
    }
    return {pasta, pasta + info.fileName(), conteudo.toUtf8()};
}

// A document with the authority's protocol (nfeProc, procEventoNFe, procInutNFe and the like): the file the law
// asks the shop to keep, never written over with other bytes.
bool documentoProcessado(const QByteArray& bytes)
{
    // The first element decides, by its name without prefix and with case counted: "nfeProc" and
    // "procEventoNFe" match, "NFe" does not. Reading stops there, so a long document costs little.
    // Bytes that are not XML end the loop with an error and give false.
    QXmlStreamReader leitor(bytes);
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::StartElement) {
            const QStringView nome = leitor.name();
            return nome.endsWith(u"Proc") || nome.startsWith(u"proc");
        }
    return false;
}

// Empty when the file is on disk whole, else what went wrong in the system's words. Written to a file of no name
// then named, so a full disk or a kill leaves the file that was there, never part of one.
QString escrever(const Gravacao& g)
{
    // Turns the exception into text, so that a first failure can be followed by a second try.
    const auto tenta = [&g]() -> QString {
        try {
            platform::writeRecordFile(g.arquivo, g.bytes);
            return {};
        } catch (const platform::IniError& e) {
            return e.reason().isEmpty() ? e.message() : e.reason();
        }
    };
    QString erro = tenta();
    // the folder is made only when the file cannot be written without it: a batch writes many files in one
    if (!erro.isEmpty() && !QFileInfo(g.pasta).isDir()) {
        // When the folder can't be made, the error of the first try is the one reported.
        if (!QDir().mkpath(g.pasta))
            return erro;
        erro = tenta();
    }
    return erro;
}

} // namespace

// Either raises or returns false. An error that already has its own text is logged and raised
// unchanged; others get "Erro ao salvar." in front through GerarException.
bool TZUDaDFe::FalhaAoGravar(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const ZADOdUVuDuriduvor*>(&e)) {
        bool tratado = false;
        FazerLog(QStringLiteral("ERRO: ") + z->message(), tratado);
        // A bare throw needs an exception being handled. Gravar calls this from its catch block;
        // Concluir calls it outside one, but with a runtime_error, which does not enter this
        // branch.
        if (!tratado)
            throw;
        return false;
    }
    GerarException(QStringLiteral("Erro ao salvar."), &e);
    return false;
}

// True means that the bytes are on disk, were there already, or wait in the open batch.
bool TZUDaDFe::Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath,
                      bool ConteudoEhUTF8)
{
    try {
        Gravacao g =
            prepararGravacao(NomeArquivo, ConteudoXML, aPath, ConteudoEhUTF8, m_configuracoes->Arquivos().PathSalvar());
        // in a batch, a file already kept for this name stands for what will be on disk
        platform::RecordFile* pendente = nullptr;
        // Without this look into the batch, a second save under the same name would be checked
        // against the older file on disk, and the batch would hold two entries for one path.
        if (m_lote)
            for (platform::RecordFile& a : m_lote->arquivos)
                if (a.path == g.arquivo)
                    pendente = &a;
        QByteArray gravado;
        bool existe = false;
        if (pendente) {
            gravado = pendente->bytes;
            existe = true;
        } else if (QFile existente(g.arquivo); QFileInfo(g.arquivo).isFile() && existente.open(QIODevice::ReadOnly)) {
            gravado = existente.readAll();
            existe = true;
        }
        if (existe) {
            // Comes before the check for an authorised document, so saving the same authorised XML
            // again succeeds and writes nothing.
            if (gravado == g.bytes)
                return true;
            if (documentoProcessado(gravado)) {
                bool tratado = false;
                FazerLog(QStringLiteral("ERRO: O arquivo %1 já guarda o documento autorizado e não foi gravado com outro "
                                        "conteúdo")
                             .arg(g.arquivo),
                         tratado);
                // Returns false whether or not the hook handled the message; this refusal raises
                // nothing.
                return false;
            }
        }
        if (pendente) {
            pendente->bytes = std::move(g.bytes);
            return true;
        }
        if (m_lote) {
            if (!m_lote->pastas.contains(g.pasta))
                m_lote->pastas << g.pasta;
            m_lote->arquivos.push_back({g.arquivo, std::move(g.bytes)});
            return true;
        }
        const QString erro = escrever(g);
        // Caught just below, so a disk error takes the same path as the errors raised while
        // preparing the file.
        if (!erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
        return true;
    } catch (const std::exception& e) {
        return FalhaAoGravar(e);
    }
}

// The first one opened creates the batch and owns it. One opened inside it finds m_lote set, stays
// without ownership, and does nothing in Concluir or on destruction.
TZUDaDFe::GravacaoEmLote::GravacaoEmLote(TZUDaDFe& dfe) : m_dfe(dfe)
{
    if (!dfe.m_lote) {
        dfe.m_lote = std::make_unique<Lote>();
        m_dona = true;
    }
}

// Drops what was kept if Concluir never ran; after Concluir, m_lote is already empty.
TZUDaDFe::GravacaoEmLote::~GravacaoEmLote()
{
    if (m_dona)
        m_dfe.m_lote.reset();
}

bool TZUDaDFe::GravacaoEmLote::Concluir()
{
    // An inner batch, or a second call, has nothing to write and reports success.
    if (!m_dona || !m_dfe.m_lote)
        return true;
    // Taken out of the component before writing: the batch is freed even if a failure raises
    // below, and a Gravar called meanwhile, say from the log hook, writes directly.
    const std::unique_ptr<Lote> lote = std::move(m_dfe.m_lote);
    for (const QString& pasta : lote->pastas)
        if (!QFileInfo(pasta).isDir())
            QDir().mkpath(pasta);
    // the files that can be written are; each that cannot fails as its Gravar would have
    bool gravados = true;
    for (const platform::RecordFileFailure& f : platform::writeRecordFiles(lote->arquivos)) {
        const QString erro = f.error.reason().isEmpty() ? f.error.message() : f.error.reason();
        // FalhaAoGravar stands on the left of && so that it runs for each failure; with `gravados`
        // first, the second failure would be skipped unlogged. If the hook does not handle one,
        // the exception leaves here and later failures go unreported.
        gravados = m_dfe.FalhaAoGravar(std::runtime_error(erro.toStdString())) && gravados;
    }
    return gravados;
}

// The callbacks run in a fixed order: XML, PDF, then the XML's name. The attachments are copied,
// so the caller's list does not gain the PDF.
void TZUDaDFe::EnviarEmailDeEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                                   const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo,
                                   const std::function<void(QIODevice&)>& gravarXml,
                                   const std::function<QString()>& gerarPdf, const std::function<QString()>& nomeXml)
{
    QStringList anexos = Anexos ? *Anexos : QStringList();
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    gravarXml(xml);
    anexos << gerarPdf();
    const QString nome = nomeXml();
    xml.seek(0);
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, nome, sReplyTo, nullptr);
}

void TZUDaDFe::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe,
                           const QString& NomeArq, const QStringList* sReplyTo, const QStringList* sBCC)
{
    if (!MAIL)
        GerarException(QStringLiteral("Componente ZUDaMail não associado"));
    // Reached with no mail component when the log hook handled the error above, since
    // GerarException then returns.
    if (!MAIL)
        return;
    MAIL->Clear();
    MAIL->AddAddress(sPara);
    MAIL->setSubject(sAssunto);
    if (sMensagem) {
        const QString html = sMensagem->join(QStringLiteral("\r\n"));
        QString texto = html;
        // The plain-text version is the HTML without its tags: "<b>Nota</b>" becomes "Nota".
        texto.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        MAIL->setBody(html, texto);
    }
    MAIL->ClearAttachments();
    if (StreamNFe) {
        // The caller may have left the position at the end after writing; without the rewind the
        // attachment would be empty.
        StreamNFe->seek(0);
        MAIL->AddAttachment(StreamNFe->readAll(), NomeArq);
    }
    if (Anexos)
        for (const QString& a : *Anexos)
            MAIL->AddAttachmentFile(a);
    if (sCC)
        for (const QString& a : *sCC)
            MAIL->AddCC(a);
    if (sBCC)
        for (const QString& a : *sBCC)
            MAIL->AddBCC(a);
    if (sReplyTo)
        for (const QString& a : *sReplyTo)
            MAIL->AddReplyTo(a);
    MAIL->Send();
}

void TZUDaDFe::CarregarIniParams(bool AApenasSeNecessario)
{
    // The parsed table is kept, so a change to Params takes effect after a call with false.
    if (AApenasSeNecessario && m_iniParamsCarregado)
        return;
    TWebServicesConf& ws = m_configuracoes->WebServices();
    // One empty line counts as no parameters, and the table is then loaded through LerParams.
    if (ws.Params.isEmpty() || (ws.Params.size() == 1 && ws.Params.first().isEmpty()))
        ws.LerParams();
    m_iniParams = platform::IniFile::fromText(ws.Params.join(QLatin1Char('\n')));
    m_iniParamsCarregado = true;
}

// Looks for the key "SERVICE_4.00" for the version asked, then for the highest version below it,
// then for the bare service name. Versao returns the version found, or 0 when the bare name was
// used. If the section does not exist, URL is empty and Versao stays as it was.
void TZUDaDFe::LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                                       QString& URL)
{
    URL.clear();
    double v = Versao;
    CarregarIniParams();
    if (!m_iniParams.sectionExists(NomeSessao))
        return;
    const QString prefixo = (NomeServico + QLatin1Char('_')).toUpper();
    const QString chave = prefixo + FormatarVersao(v);
    if (m_iniParams.readString(NomeSessao, chave).isEmpty())
        v = 0;
    QString chaveAchada = chave;
    if (v == 0) {
        for (const QString& k : m_iniParams.keys(NomeSessao)) {
            const QString upper = k.toUpper();
            if (!upper.startsWith(prefixo))
                continue;
            bool ok = false;
            const double n = upper.mid(prefixo.size()).toDouble(&ok);
            const double num = ok ? n : 0;
            // Asked for 4.00 with keys for 2.00, 3.10 and 5.00, this settles on 3.10. A suffix
            // that is not a number counts as 0 and can't win.
            if (num > v && num <= Versao) {
                v = num;
                chaveAchada = k;
            }
        }
    }
    Versao = v;
    URL = v > 0 ? m_iniParams.readString(NomeSessao, chaveAchada) : m_iniParams.readString(NomeSessao, NomeServico);
}

void TZUDaDFe::LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& Servico)
{
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
}

// Raises an error unless an address is found, so URL is not empty on a normal return. Versao goes
// in as the version wanted and comes out as the one to use.
void TZUDaDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                                  const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction)
{
    if (ModeloDFe.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (UF.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("UF não pode ser vazia"));
    CarregarIniParams();
    const QString recurso = m_configuracoes->WebServices().ResourceName;
    // Model "NFe", state "SP" and production give "NFe_SP_P"; an environment other than production
    // gives "H".
    QString sessao = ModeloDFe + QLatin1Char('_') + UF + QLatin1Char('_')
                     + (TipoAmbiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("P") : QStringLiteral("H"));
    double v = Versao;
    const auto lerSecao = [&]() {
        // Each section is searched from the version asked, so a lower version found in one does
        // not limit the next.
        v = Versao;
        LerServicoChaveDeParams(sessao, NomeServico, v, URL);
        double vs = Versao;
        // The section's WSDL and SoapAction keys name further sections that hold these texts. They
        // are searched with their own version copies, so what is found there does not alter the
        // version of the address.
        LerDeParams(m_iniParams.readString(sessao, u"WSDL"), NomeServico, vs, Servico);
        double va = Versao;
        LerDeParams(m_iniParams.readString(sessao, u"SoapAction"), NomeServico, va, SoapAction);
    };
    lerSecao();
    QStringList visitadas;
    // A section without the address may name another in "Usar". Each name is remembered, so a
    // chain that comes back to one raises an error and does not loop for ever. A missing section
    // also leaves URL empty and is reported here.
    while (URL.isEmpty()) {
        if (visitadas.contains(sessao, Qt::CaseInsensitive))
            throw ZADOdUVuDuriduvor(QStringLiteral("Redirecionamento circular detectado: Sessão \"") + sessao
                                    + QStringLiteral("\" no arquivo \"") + recurso + QLatin1Char('"'));
        visitadas.append(sessao);
        if (!m_iniParams.sectionExists(sessao))
            throw ZADOdUVuDuriduvor(QStringLiteral("Sessão \"") + sessao + QStringLiteral("\", não encontrada no arquivo \"")
                                    + recurso + QLatin1Char('"'));
        const QString usar = m_iniParams.readString(sessao, u"Usar");
        if (usar.isEmpty())
            throw ZADOdUVuDuriduvor(QStringLiteral("URL para o serviço \"") + NomeServico
                                    + QStringLiteral("\" não encontrada na sessão \"") + sessao
                                    + QStringLiteral("\" no arquivo \"") + recurso + QLatin1Char('"'));
        sessao = usar;
        lerSecao();
    }
    const QString schema = NomeSchemaDoServico(NomeServico);
    if (!schema.isEmpty()) {
        // The schema's version has the last word. If 4.00 is asked, the address is found under
        // 3.10 and a 4.00 schema exists, Versao ends as 4.00 and the address stays. Without a
        // schema the address's version counts; with neither, Versao is unchanged.
        double vSchema = Versao;
        ObterArquivoSchema(schema, vSchema);
        if (vSchema > 0)
            v = vSchema;
    }
    if (v > 0)
        Versao = v;
}

void TZUDaDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                                  const QString& NomeServico, double& Versao, QString& URL)
{
    QString servico, acao;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, acao);
}

// VersaoBase is a copy, so the caller's value stays. A service without an address raises an error,
// as in LerServicoDeParams.
double TZUDaDFe::LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase)
{
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
    return VersaoBase;
}

QString TZUDaDFe::LerURLDeParams(const QString& ModeloDFe, const QString& UF, TZUDaTipoAmbiente TipoAmbiente,
                                 const QString& NomeServico, double VersaoBase)
{
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, VersaoBase, url);
    return url;
}

QString TZUDaDFe::VersaoDoNomeSchema(const QString& nomeArquivo)
{
    // The last separator counts, so one earlier in the name does no harm: "nfe_v4.00.xsd" gives
    // "4.00". A name without one gives an empty text, which LerVersaoSchema reads as 0.
    const int p = nomeArquivo.lastIndexOf(FPSeparadorVersaoSchema);
    if (p < 0)
        return {};
    QString v = nomeArquivo.mid(p + FPSeparadorVersaoSchema.size());
    if (v.endsWith(QLatin1String(".xsd"), Qt::CaseInsensitive))
        v.chop(4);
    return v;
}

QString TZUDaDFe::FormatarVersaoSchema(double versao) { return FormatarVersao(versao); }

double TZUDaDFe::LerVersaoSchema(const QString& texto)
{
    bool ok = false;
    // A comma is accepted as the decimal mark: "3,10" reads as 3.1.
    const double v = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

// An exact match leaves `versao` alone; otherwise it is lowered to the highest version on disk not
// above it, or set to 0 with an empty result when there is none. A `versao` of 0 or less asks for
// the file without a version in its name.
QString TZUDaDFe::ObterArquivoSchema(const QString& nome, double& versao)
{
    if (nome.isEmpty())
        return {};
    const QString pasta = m_configuracoes->Arquivos().PathSchemas();
    // The list is read again when the folder setting changes; files added later to the same folder
    // are not noticed.
    if (pasta != m_pathSchemas) {
        m_listaDeSchemas.clear();
        m_pathSchemas = pasta;
    }
    if (m_listaDeSchemas.isEmpty()) {
        m_listaDeSchemas = QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files);
        // Sorted so that the choice does not depend on the order the file system gives: of two
        // names with equal versions, the first wins below.
        m_listaDeSchemas.sort();
        if (m_listaDeSchemas.isEmpty())
            throw ZADOdUVuDuriduvor(QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + pasta);
    }
    const QString desejado = versao > 0
                                 ? QString(nome + FPSeparadorVersaoSchema + FormatarVersaoSchema(versao) + ".xsd")
                                 : QString(nome + QStringLiteral(".xsd"));
    for (const QString& f : std::as_const(m_listaDeSchemas))
        if (f.compare(desejado, Qt::CaseInsensitive) == 0)
            return pasta + f;
    if (versao <= 0)
        return {};
    const QString prefixo = nome + FPSeparadorVersaoSchema;
    QString melhor;
    double melhorV = 0;
    for (const QString& f : std::as_const(m_listaDeSchemas)) {
        if (!f.startsWith(prefixo))
            continue;
        const double v = LerVersaoSchema(VersaoDoNomeSchema(f));
        if (v > melhorV && v <= versao) {
            melhorV = v;
            melhor = f;
        }
    }
    versao = melhorV;
    return melhor.isEmpty() ? QString() : pasta + melhor;
}

QDateTime DataHoraNoFusoConfigurado(TZUDaDFe& componente)
{
    const QDateTime agora = QDateTime::currentDateTime();
    TWebServicesConf& ws = componente.Configuracoes().WebServices();
    if (ws.TimeZoneConf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema) {
        // The state's clock with its offset, as the document writes it: compared by its instant, whatever the
        // machine's zone.
        if (!CodigoUFToSiglaUF(ws.UFCodigo()).isEmpty())
            return TTimeZoneConf::InstanteNaUF(agora.toUTC(), ws.UFCodigo());
        // With a state code that is not known, the machine's own clock is used.
        return agora;
    }
    const QString offset = ws.TimeZoneConf.TimeZoneParaUF(ws.UFCodigo(), agora);
    // "-03:00" -> seconds east of UTC
    const int sinal = offset.startsWith(QLatin1Char('-')) ? -1 : 1;
    // Relies on the fixed "-03:00" layout: hours at position 1, minutes at position 4. Here that
    // gives -10800 seconds, so 15:00 UTC becomes 12:00.
    const int horas = offset.mid(1, 2).toInt();
    const int minutos = offset.mid(4, 2).toInt();
    const int segundos = sinal * (horas * 3600 + minutos * 60);
    const QDateTime noFuso = agora.toUTC().addSecs(segundos);
    // Rebuilt from date and time alone because `noFuso` is still marked as UTC although its clock
    // has been shifted. The result carries no offset of its own.
    return QDateTime(noFuso.date(), noFuso.time());
}

} // namespace kiv::fiscal
