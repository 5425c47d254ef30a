/*
 * Implements the file exchange with a TEF manager program: a request is written as numbered
 * fields, and a status file and then an answer file are awaited and read. PrepararRequisicao must
 * come first, to clear old data and files and fill in the header and identifier; EnviarRequisicao
 * then writes, waits, reads and checks. Req, Resp and the status are shared by these steps, and a
 * new request is refused unless the status is free. Fields are kept under names such as "001-000",
 * which serve as both lookup key and line prefix. Progress and interruption pass through
 * callbacks.
 */
#include "payments/tef/txt/TZUDaTEFTXT.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFResp.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace kiv::payments::tef::txt {

namespace {

const QString kLinhaInvalida = QStringLiteral("Linha inválida para Arquivo TEF");

// Accepts leading zeros, so "007" gives 7, but refuses "+7", which toInt alone would take, as well
// as negative numbers and empty text.
bool numeroNaoNegativo(const QString& t, int& n)
{
    bool ok = false;
    n = t.toInt(&ok);
    return ok && n >= 0 && !t.startsWith(QLatin1Char('+'));
}

// The written file reaches the disk and the folder entry too, so that the manager program sees
// it whole at once.
void sincronizar(const QString& arquivo)
{
    // Done as far as possible: a file or folder that cannot be opened is passed over and the
    // exchange goes on.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    const int d = ::open(QFile::encodeName(QFileInfo(arquivo).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

QString nomeStatus(TZUDaTEFTXTStatus s)
{
    switch (s) {
    case TZUDaTEFTXTStatus::tefstLivre: return QStringLiteral("tefstLivre");
    case TZUDaTEFTXTStatus::tefstEnviandoRequisicao: return QStringLiteral("tefstEnviandoRequisicao");
    case TZUDaTEFTXTStatus::tefstAguardandoSts: return QStringLiteral("tefstAguardandoSts");
    case TZUDaTEFTXTStatus::tefstAguardandoResp: return QStringLiteral("tefstAguardandoResp");
    }
    return {};
}

} // namespace

// Pads both numbers to three digits: 1 and 0 give "001-000". Neither should exceed 999, because
// LerParamRequisicao cuts the name at fixed positions, and sorting by text matches numeric order
// only at equal width.
QString chaveTXT(int identificacao, int sequencia)
{
    return QStringLiteral("%1-%2").arg(identificacao, 3, 10, QLatin1Char('0')).arg(sequencia, 3, 10, QLatin1Char('0'));
}

// Gives null when the field is absent. Use the pointer at once, since New and RemoverCampo change
// the container it points into.
TZUDaTEFCampo* TZUDaTEFCampos::GetCampoIdSeq(int identificacao, int sequencia)
{
    const QString k = chaveTXT(identificacao, sequencia);
    for (TZUDaTEFCampo& c : m_itens)
        if (c.Nome == k)
            return &c;
    return nullptr;
}

// Shares the search above, which changes nothing; the result is handed out as const again.
const TZUDaTEFCampo* TZUDaTEFCampos::GetCampoIdSeq(int identificacao, int sequencia) const
{
    return const_cast<TZUDaTEFCampos*>(this)->GetCampoIdSeq(identificacao, sequencia);
}

// Updates the field if the key exists and creates it otherwise, so a key occurs once and the last
// value given wins.
TZUDaTEFCampo& TZUDaTEFCampos::AdicionarCampo(int identificacao, int sequencia, const QString& valor)
{
    TZUDaTEFCampo* c = GetCampoIdSeq(identificacao, sequencia);
    if (!c) {
        c = &New();
        c->Nome = chaveTXT(identificacao, sequencia);
    }
    // "Nil" means that no value was given: an existing text stays and a new field stays empty. A
    // field can therefore not be given the literal text "Nil" this way.
    if (valor != QLatin1String("Nil"))
        c->setTexto(valor);
    return *c;
}

void TZUDaTEFCampos::RemoverCampo(int identificacao, int sequencia)
{
    const QString k = chaveTXT(identificacao, sequencia);
    for (auto it = m_itens.begin(); it != m_itens.end(); ++it)
        if (it->Nome == k) {
            // Returns straight after erasing, because the iterator is no longer valid and the key
            // has no second entry.
            m_itens.erase(it);
            return;
        }
}

// The new field has no name yet; until the caller sets one, no lookup can find it.
TZUDaTEFCampo& TZUDaTEFCampos::New()
{
    m_itens.emplace_back();
    return m_itens.back();
}

// Creates the field when it is missing, so even a plain look adds it to the file. Use Valor to
// read without that effect.
TZUDaTEFCampo& TZUDaTEFTXTArquivo::GetCampoIdSeq(int identificacao, int sequencia)
{
    if (TZUDaTEFCampo* c = m_campos.GetCampoIdSeq(identificacao, sequencia))
        return *c;
    return m_campos.AdicionarCampo(identificacao, sequencia, QStringLiteral("Nil"));
}

// Trims the text and gives an empty value for an absent field, so callers need no check for
// presence.
TZUDaInformacao TZUDaTEFTXTArquivo::Valor(int identificacao, int sequencia) const
{
    const TZUDaTEFCampo* c = m_campos.GetCampoIdSeq(identificacao, sequencia);
    return c ? TZUDaInformacao(c->AsString().trimmed()) : TZUDaInformacao();
}

// Splits "003-000 = 1050" at the first '-' and the first '=' after it, giving 3, 0 and "1050". The
// value may itself contain both signs. A line without either sign, or without valid numbers before
// them, throws.
void TZUDaTEFTXTArquivo::lerLinha(const QString& bruta)
{
    const QString linha = bruta.trimmed();
    if (linha.isEmpty())
        return; // the blank line a file ends with
    const int hifen = linha.indexOf(QLatin1Char('-'));
    if (hifen < 0)
        throw EZUDaTEFArquivo(kLinhaInvalida);
    const int igual = linha.indexOf(QLatin1Char('='), hifen);
    const QString seqTexto = igual < 0 ? QString() : linha.mid(hifen + 1, igual - hifen - 1).trimmed();
    int id = 0, seq = 0;
    if (!numeroNaoNegativo(linha.left(hifen).trimmed(), id) || !numeroNaoNegativo(seqTexto, seq))
        throw EZUDaTEFArquivo(kLinhaInvalida);
    const QString valor = linha.mid(igual + 1).trimmed();
    // Checked after the numbers, so a malformed line is refused even when its value is empty.
    if (IgnorarVazios && valor.isEmpty())
        return;
    m_campos.AdicionarCampo(id, seq, valor);
}

// Adds to the fields already held instead of clearing them, so callers that want only the file's
// content clear first. A blank name does nothing, while a missing or unreadable file throws.
void TZUDaTEFTXTArquivo::LerArquivo(const QString& nomeArquivo)
{
    const QString nome = nomeArquivo.trimmed();
    if (nome.isEmpty())
        return;
    QFile f(nome);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        throw EZUDaTEFArquivo(QStringLiteral("Arquivo %1 não existe").arg(nome));
    // A manager's file holds a few hundred lines; one larger is not read.
    constexpr qint64 kMaximoArquivo = 4 * 1024 * 1024;
    if (f.size() > kMaximoArquivo)
        throw EZUDaTEFArquivo(QStringLiteral("Arquivo %1 maior que %2 bytes").arg(nome).arg(kMaximoArquivo));
    QStringList linhas = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    // Puts the fields in order of their numbers. If a key is repeated, the line that sorts last
    // wins: of "003-000 = 10" and "003-000 = 20", 20 remains.
    std::sort(linhas.begin(), linhas.end());
    LerArquivo(linhas);
}

// A bad line throws at once, but the fields of the lines before it stay stored.
void TZUDaTEFTXTArquivo::LerArquivo(const QStringList& linhas)
{
    for (const QString& l : linhas)
        lerLinha(l);
}

// Each line is the seven-character name, " = " and the value, so the value starts at position 10;
// linhasParaLog depends on this.
void TZUDaTEFTXTArquivo::SalvarArquivo(QStringList& linhas) const
{
    linhas.clear();
    for (int i = 0; i < m_campos.Count(); ++i) {
        const TZUDaTEFCampo& c = m_campos.Items(i);
        if (IgnorarVazios && c.AsString().isEmpty())
            continue;
        linhas << c.Nome + QStringLiteral(" = ") + c.AsString();
    }
}

void TZUDaTEFTXTArquivo::SalvarArquivo(const QString& nomeArquivo) const
{
    const QString nome = nomeArquivo.trimmed();
    if (nome.isEmpty())
        return;
    if (QFileInfo::exists(nome))
        QFile::remove(nome);
    QStringList linhas;
    SalvarArquivo(linhas);
    // Sorting puts 000-000 first and 999-999 last in whatever order the fields were added, so a
    // file that breaks off lacks its closing field.
    std::sort(linhas.begin(), linhas.end());
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly))
        throw EZUDaTEFArquivo(QStringLiteral("Erro ao gravar o arquivo: %1").arg(nome));
    for (const QString& l : linhas)
        f.write((l + QStringLiteral("\r\n")).toLatin1());
    // Closed before sincronizar so that Qt's buffered data has been handed to the system when it
    // is flushed to disk.
    f.close();
    sincronizar(nome);
}

void TZUDaTEFTXTConfig::Clear()
{
    // this workstation's folders of the manager program
    m_dirReq = QStringLiteral("/TEF_Dial/Req/");
    m_dirResp = QStringLiteral("/TEF_Dial/Resp/");
    m_arqReq = m_arqResp = QStringLiteral("IntPos.001");
    m_arqSts = QStringLiteral("IntPos.sts");
    m_arqTemp = QStringLiteral("IntPos.tmp");
    ArqLog.clear();
    NivelLog = 2;
    // In milliseconds, like the pause below: 7000 with steps of 250 allows about 28 looks for the
    // status file.
    m_limiteStatus = 7000;
    TempoEsperaLacoVerificacaoArquivo = 250;
}

// Copies everything except the log level, which stays as set on this object.
void TZUDaTEFTXTConfig::Assign(const TZUDaTEFTXTConfig& o)
{
    const quint8 nivel = NivelLog;
    *this = o;
    NivelLog = nivel;
}

// Reduces a setting to a folder ending in '/', accepting backslashes and full file paths. Text
// without any slash throws, as it names no folder.
QString TZUDaTEFTXTConfig::pasta(const QString& valor, const char* nome, const QString& atual)
{
    if (valor == atual)
        return atual;
    QString v = valor.trimmed();
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int barra = v.lastIndexOf(QLatin1Char('/'));
    const QString parte = barra < 0 ? QString() : v.left(barra + 1);
    if (parte.isEmpty())
        throw EZUDaTEFArquivo(QStringLiteral("Diretório de %1 não pode ser vazio").arg(QString::fromLatin1(nome)));
    // A last part with a dot is taken for a file name and dropped: "C:\TEF\IntPos.001" gives
    // "C:/TEF/", while "C:\TEF\Req" gives "C:/TEF/Req/". A folder with a dot in its name therefore
    // needs a closing slash.
    const QString ultima = v.mid(barra + 1);
    if (ultima.isEmpty() || ultima.contains(QLatin1Char('.')))
        return parte;
    return parte + ultima + QLatin1Char('/');
}

// Without a slash, lastIndexOf gives -1 and the whole text is kept.
QString TZUDaTEFTXTConfig::nomeArquivo(const QString& valor)
{
    QString v = valor.trimmed();
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return v.mid(v.lastIndexOf(QLatin1Char('/')) + 1);
}

// The pause and the clock are replaceable functions, and the waiting loops use nothing else for
// time. The default clock counts milliseconds from its first use and does not follow changes to
// the system's time.
TZUDaTEFTXTClass::TZUDaTEFTXTClass()
{
    Pausar = [](int ms) { QThread::msleep(ulong(std::max(ms, 0))); };
    Relogio = [] {
        static QElapsedTimer t = [] {
            QElapsedTimer e;
            e.start();
            return e;
        }();
        return t.elapsed();
    };
}

void TZUDaTEFTXTClass::GravarLog(const QString& linha, int nivel)
{
    // Higher numbers mean more detail: at level 2, a line of level 3 is dropped.
    if (NivelLog() < nivel)
        return;
    bool tratado = false;
    if (QuandoGravarLog)
        QuandoGravarLog(linha, tratado);
    if (tratado || m_config.ArqLog.isEmpty())
        return;
    QFile f(m_config.ArqLog);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // a log that cannot be written never stops the exchange
    f.write((QStringLiteral("-- ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM hh:mm:ss:zzz"))
             + QStringLiteral(" - ") + linha + QStringLiteral("\r\n"))
                .toLatin1());
}

// Logs the message and throws, except for a blank message, which returns normally.
void TZUDaTEFTXTClass::DoException(const QString& msg)
{
    if (msg.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFErro: ") + msg, 1);
    throw EZUDaTEFErro(msg);
}

void TZUDaTEFTXTBaseClass::setStatus(TZUDaTEFTXTStatus s)
{
    if (s == m_status)
        return;
    // Set before the callback, which asks for the new status through Status(). Setting the same
    // status again does nothing, so the callback runs on real changes only.
    m_status = s;
    GravarLog(QStringLiteral("  SetStatus: ") + nomeStatus(s), 2);
    if (QuandoMudarStatus)
        QuandoMudarStatus();
}

void TZUDaTEFTXTBaseClass::apagarArquivo(const QString& arq)
{
    const QString a = arq.trimmed();
    if (a.isEmpty() || !QFileInfo::exists(a))
        return;
    GravarLog(QStringLiteral("    Apagando: ") + a, 2);
    QFile::remove(a);
    // Looks again instead of relying on the result of remove, because a file left behind could be
    // taken for the answer to the next request.
    if (QFileInfo::exists(a))
        DoException(QStringLiteral("Erro ao apagar o arquivo: %1").arg(a));
}

// Removes what an earlier exchange left behind. The waits only test whether a file exists, so an
// old status or answer file would end them at once.
void TZUDaTEFTXTBaseClass::ApagarArquivosDeComunicacao()
{
    GravarLog(QStringLiteral("ApagarArquivosDeComunicacao"), 3);
    for (const QString& a : {ArqTemp(), ArqReq(), ArqSts(), ArqResp()})
        if (!a.trimmed().isEmpty() && QFileInfo::exists(a)) {
            GravarLog(QStringLiteral("    AVISO: ") + QStringLiteral("Arquivo %1 já existe").arg(a), 2);
            apagarArquivo(a);
        }
}

void TZUDaTEFTXTBaseClass::ApagarArquivoStatus()
{
    apagarArquivo(ArqSts());
}

void TZUDaTEFTXTBaseClass::ApagarArquivoResposta()
{
    apagarArquivo(ArqResp());
}

void TZUDaTEFTXTBaseClass::LimparRequisicao()
{
    GravarLog(QStringLiteral("LimparRequisicao"), 2);
    Req.Clear();
}

void TZUDaTEFTXTBaseClass::LimparResposta()
{
    GravarLog(QStringLiteral("LimparResposta"), 2);
    Resp.Clear();
}

// An identifier from the callback is used unless it is 0. Otherwise the sequence starts at the
// seconds since midnight and grows by one: at 10:30:00 the first is 37800 and the next 37801.
qint64 TZUDaTEFTXTBaseClass::novoID(const QString& header)
{
    if (QuandoObterID) {
        qint64 id = 0;
        QuandoObterID(header, id);
        if (id != 0)
            return id;
    }
    if (IdSeq == 0)
        IdSeq = QTime(0, 0).secsTo(QTime::currentTime());
    else
        ++IdSeq;
    return IdSeq;
}

// Requires the free status, so that an exchange under way does not lose its request or its files.
void TZUDaTEFTXTBaseClass::PrepararRequisicao(const QString& header)
{
    GravarLog(QStringLiteral("PrepararRequisicao( ") + header + QStringLiteral(" )"), 1);
    if (m_status != TZUDaTEFTXTStatus::tefstLivre)
        DoException(QStringLiteral("Requisição anterior não concluida"));
    LimparRequisicao();
    LimparResposta();
    ApagarArquivosDeComunicacao();
    Req.GetCampoIdSeq(0, 0).setTexto(header);
    Req.GetCampoIdSeq(1, 0).setInteiro(novoID(header));
    Req.GetCampoIdSeq(999, 999).setTexto(QStringLiteral("0"));
    // Comes last, so an extra parameter with the same key replaces a value set above.
    LerParamRequisicao();
}

void TZUDaTEFTXTBaseClass::LerParamRequisicao()
{
    for (int i = 0; i < ParamReq.Count(); ++i) {
        const TZUDaTEFCampo& c = ParamReq.GetItem(i);
        // Cuts "727-000" into 727 and 0 by position.
        const int id = c.Nome.left(3).toInt();
        const int seq = c.Nome.mid(4, 3).toInt();
        Req.GetCampoIdSeq(id, seq).setTexto(c.AsString());
    }
    // Emptied so that the extra fields go out with one request only.
    ParamReq.Clear();
}

// Runs one whole exchange. When no answer is awaited, Resp ends up holding the status file's
// fields; otherwise it holds the answer's. The answer file is not deleted here, so it remains on
// disk after the exchange.
void TZUDaTEFTXTBaseClass::EnviarRequisicao(bool aguardaResposta)
{
    GravarLog(QStringLiteral("EnviarRequisicao"), 1);
    if (m_status != TZUDaTEFTXTStatus::tefstLivre)
        DoException(QStringLiteral("Requisição anterior não concluida"));
    setStatus(TZUDaTEFTXTStatus::tefstEnviandoRequisicao);
    try {
        GravarRequisicao();
        if (!AguardarStatus())
            DoException(QStringLiteral("%1 não está respondendo").arg(ModeloTEF()));
        LerArquivoResposta(ArqSts());
        // The status file is checked like an answer, so one that belongs to another request ends
        // the exchange here.
        if (!VerificarRespostaValida())
            DoException(QStringLiteral("Resposta do %1, inválida").arg(ModeloTEF()));
        ApagarArquivoStatus();
        if (aguardaResposta) {
            if (!AguardarResposta())
                DoException(QStringLiteral("Espera de Resposta interrompida pelo usuário"));
            LerArquivoResposta(ArqResp());
            if (!VerificarRespostaValida())
                DoException(QStringLiteral("Resposta do %1, inválida").arg(ModeloTEF()));
        }
    } catch (...) {
        // Without this, any failure would leave the status busy, and PrepararRequisicao would
        // refuse every later request.
        setStatus(TZUDaTEFTXTStatus::tefstLivre);
        throw;
    }
    setStatus(TZUDaTEFTXTStatus::tefstLivre);
}

void TZUDaTEFTXTBaseClass::GravarRequisicao()
{
    GravarLog(QStringLiteral("GravarRequisicao: ") + ArqReq(), 1);
    setStatus(TZUDaTEFTXTStatus::tefstEnviandoRequisicao);
    // The last chance to change the request before it is written.
    if (AntesGravarRequisicao)
        AntesGravarRequisicao(Req);
    GravarLog(QStringLiteral("  Gravando Temporario: ") + ArqTemp(), 3);
    Req.SalvarArquivo(ArqTemp());
    GravarLog(QStringLiteral("  Renomeando: %1 para %2 ").arg(ArqTemp(), ArqReq()), 3);
    // The request is written under a temporary name and then renamed, so the manager program never
    // finds it half written. Renaming fails between different file systems, so both names must lie
    // on the same one.
    if (::rename(QFile::encodeName(ArqTemp()).constData(), QFile::encodeName(ArqReq()).constData()) != 0)
        DoException(QStringLiteral("Erro ao Renomear:\r\n%1 para:\r\n%2").arg(ArqTemp(), ArqReq()));
    sincronizar(ArqReq());
    if (NivelLog() >= 3)
        GravarLog(ArqReq() + QLatin1Char('\n') + linhasParaLog(Req).join(QLatin1Char('\n')), 3);
}

// Gives false both when the time runs out and when the callback interrupts; EnviarRequisicao
// treats the two alike.
bool TZUDaTEFTXTBaseClass::AguardarStatus()
{
    GravarLog(QStringLiteral("AguardarStatus: ") + ArqSts(), 1);
    setStatus(TZUDaTEFTXTStatus::tefstAguardandoSts);
    const qint64 limite = Relogio() + Config().TempoLimiteEsperaStatus();
    bool interromper = false, achou = false;
    while (!interromper && !achou && Relogio() < limite) {
        Pausar(Config().TempoEsperaLacoVerificacaoArquivo);
        if (QFileInfo::exists(ArqSts())) {
            achou = true;
            break;
        }
        const double restante = double(limite - Relogio()) / 1000.0;
        GravarLog(QStringLiteral("  Tempo Restante: ") + QString::number(std::max(restante, 0.0), 'f', 3)
                      + QStringLiteral(" segundos"),
                  3);
        if (QuandoAguardarArquivo) {
            // Kept at 0.001 or more, since the positive sign tells the callback that this is time
            // left.
            QuandoAguardarArquivo(ArqSts(), std::max(restante, 0.001), interromper);
            if (interromper)
                GravarLog(QStringLiteral("  Interrompido"), 1);
        }
    }
    GravarLog(QStringLiteral("  ") + (achou ? QStringLiteral("OK") : QStringLiteral("ERRO")), 2);
    return achou;
}

// Has no time limit: only the file's arrival or an interruption from the callback ends the loop.
// The status fields are dropped first, so an interrupted wait leaves Resp empty.
bool TZUDaTEFTXTBaseClass::AguardarResposta()
{
    GravarLog(QStringLiteral("AguardarResposta: ") + ArqResp(), 1);
    LimparResposta();
    setStatus(TZUDaTEFTXTStatus::tefstAguardandoResp);
    const qint64 inicio = Relogio();
    bool interromper = false, achou = false;
    while (!interromper && !achou) {
        Pausar(Config().TempoEsperaLacoVerificacaoArquivo);
        if (QFileInfo::exists(ArqResp())) {
            achou = true;
            break;
        }
        const double passado = double(Relogio() - inicio) / 1000.0;
        GravarLog(QStringLiteral("  Tempo Passado: ") + QString::number(passado, 'f', 3) + QStringLiteral(" segundos"), 3);
        if (QuandoAguardarArquivo) {
            // Negative, and never zero, to mark the figure as time spent.
            QuandoAguardarArquivo(ArqResp(), -std::max(passado, 0.001), interromper);
            if (interromper)
                GravarLog(QStringLiteral("  Interrompido"), 1);
        }
    }
    GravarLog(QStringLiteral("  ") + (achou ? QStringLiteral("OK") : QStringLiteral("ERRO")), 2);
    return achou;
}

void TZUDaTEFTXTBaseClass::LerArquivoResposta(const QString& arq)
{
    GravarLog(QStringLiteral("LerArquivoResposta: ") + arq, 1);
    // LerArquivo only adds fields, so the earlier content has to go first. If reading then throws,
    // Resp keeps the fields read up to that point.
    Resp.Clear();
    Resp.LerArquivo(arq);
    if (NivelLog() >= 3)
        GravarLog(arq + QLatin1Char('\n') + linhasParaLog(Resp).join(QLatin1Char('\n')), 3);
}

// Requires a closing field with some text, plus the header and identifier of the current request.
// If Req carries 37801, an answer with 37800 is refused.
bool TZUDaTEFTXTBaseClass::VerificarRespostaValida()
{
    GravarLog(QStringLiteral("  VerificarRespostaValida"), 2);
    const bool ok = !Resp.Valor(999, 999).AsString().isEmpty()
                    && Resp.Valor(0, 0).AsString() == Req.Valor(0, 0).AsString()
                    && Resp.Valor(1, 0).AsInteger() == Req.Valor(1, 0).AsInteger();
    GravarLog(QStringLiteral("    ") + (ok ? QStringLiteral("OK") : QStringLiteral("ERRO")), 2);
    return ok;
}

// Works on text lines made for the log, so the masking leaves the fields themselves unchanged. The
// first ten characters, such as "740-000 = ", are kept so that the field can still be recognized.
QStringList TZUDaTEFTXTBaseClass::linhasParaLog(const TZUDaTEFTXTArquivo& a)
{
    QStringList linhas;
    a.SalvarArquivo(linhas);
    for (QString& l : linhas) {
        // the card's number (field 740) and expiry (747)
        if (l.startsWith(QLatin1String("740-")))
            l = l.left(10) + mascararPAN(l.mid(10));
        else if (l.startsWith(QLatin1String("747-")))
            l = l.left(10) + QStringLiteral("****");
    }
    return linhas;
}

} // namespace kiv::payments::tef::txt
