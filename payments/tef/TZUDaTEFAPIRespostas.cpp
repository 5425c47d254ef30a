/*
 * Keeps a sale's responses in memory and mirrors them to files, so that a restart can rebuild the
 * list from the work folder. A response enters through AdicionarRespostaTEF, which skips
 * duplicates and writes the file; the file name kept on the response then ties later updates and
 * deletions to that file. AtualizarTransacaoComTerceiraPerna records the outcome, and
 * setIdentificadorTransacao uses that record to decide which files may go when a new sale starts.
 * The folder is resolved and created on first use, not in the constructor.
 */
#include "payments/tef/TZUDaTEFAPIRespostas.h"

#include "payments/tef/EZUDaTEFErro.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>

namespace kiv::payments::tef {

// The constructor calls this too, so these values are the defaults of a new record and must agree
// with the initialisers in the class.
void TZUDaTEFAPIDadosAutomacao::Clear()
{
    m_nomeSoftwareHouse.clear();
    m_nomeAplicacao.clear();
    m_versaoAplicacao.clear();
    ParamAplicacao.clear();
    MensagemPinPad.clear();
    SuportaSaque = SuportaDesconto = ImprimeViaClienteReduzida = UtilizaSaldoTotalVoucher = AutoAtendimento = false;
    SuportaViasDiferenciadas = true;
    MoedaISO4217 = 986;
    Idioma = TZUDaTEFAPIIdioma::idPortugues;
}

// Trims first, so " /var/tef " gives "/var/tef/". Empty text must not become "/", the root folder:
// prepararDiretorio takes an empty value as the request for the default folder.
QString comBarraFinal(const QString& pasta)
{
    const QString t = pasta.trimmed();
    if (t.isEmpty() || t.endsWith(QLatin1Char('/')) || t.endsWith(QLatin1Char('\\')))
        return t;
    return t + QLatin1Char('/');
}

// An empty factory is replaced by one that makes plain TZUDaTEFResp objects, so m_respClass can be
// called without a check.
TZUDaTEFAPIRespostas::TZUDaTEFAPIRespostas(TZUDaTEFRespClass tefRespClass, const QString& dirTrabalho,
                                           bool gravarRespostas, bool limparRespostasPorTransacao,
                                           QString pastaPrograma)
    : m_respClass(tefRespClass ? std::move(tefRespClass)
                               : TZUDaTEFRespClass([] { return std::make_unique<TZUDaTEFResp>(); })),
      m_dirTrabalho(comBarraFinal(dirTrabalho)),
      m_pastaPrograma(std::move(pastaPrograma)),
      m_gravarRespostas(gravarRespostas),
      m_limparPorTransacao(limparRespostasPorTransacao)
{
}

// The default folder is stored in m_dirTrabalho, so the choice is made once and later calls use
// the same path.
void TZUDaTEFAPIRespostas::prepararDiretorio()
{
    if (m_dirTrabalho.isEmpty()) {
        const QString programa = m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma;
        m_dirTrabalho = comBarraFinal(programa) + QStringLiteral("tef/");
    }
    if (!QFileInfo(m_dirTrabalho).isDir())
        QDir().mkpath(m_dirTrabalho);
    // The result of mkpath is not looked at; this second test decides, and it also catches a plain
    // file standing at that path.
    if (!QFileInfo(m_dirTrabalho).isDir())
        throw EZUDaTEFAPIErro(QStringLiteral("Diretorio %1 não existe").arg(m_dirTrabalho));
}

// Forgets the responses in memory only. Their files stay on disk, unlike with LimparRespostasTEF,
// and the list of invalid files is kept.
void TZUDaTEFAPIRespostas::Clear()
{
    m_itens.clear();
    m_identificador.clear();
    m_dataHoraIdentificador = QDateTime();
}

// The copies come from this list's own factory, so their type may differ from the source's. No
// file is written here.
void TZUDaTEFAPIRespostas::Assign(const TZUDaTEFAPIRespostas& source)
{
    Clear();
    for (const auto& r : source.m_itens) {
        auto copia = m_respClass();
        copia->Assign(*r);
        m_itens.push_back(std::move(copia));
    }
    m_identificador = source.m_identificador;
    m_dataHoraIdentificador = source.m_dataHoraIdentificador;
}

void TZUDaTEFAPIRespostas::setIdentificadorTransacao(const QString& valor, const QDateTime& agora)
{
    const QString v = valor.trimmed();
    // Setting the same identifier again must not empty the list in the middle of a sale. A blank
    // value also stops here while no identifier is set.
    if (v == m_identificador)
        return;
    if (m_limparPorTransacao) {
        // A charge still waiting for its confirmation keeps its file for the start-up treatment.
        while (Count() > 0) {
            const TZUDaTEFResp& r = Items(0);
            if (r.Confirmar && !r.CNFEnviado())
                m_itens.erase(m_itens.begin());
            else
                ApagarRespostaTEF(0);
        }
        Clear();
    }
    m_identificador = v.isEmpty() ? agora.toString(QStringLiteral("yyyyMMddHHmmss")) : v;
    m_dataHoraIdentificador = agora;
}

// The network is compared without case or outer blanks, the NSU exactly. An empty
// codigoFinalizacao matches whatever the response holds, and the first match wins.
int TZUDaTEFAPIRespostas::AcharTransacao(const QString& rede, const QString& nsu,
                                         const QString& codigoFinalizacao) const
{
    const QString r = rede.trimmed().toLower();
    for (int i = 0; i < Count(); ++i) {
        const TZUDaTEFResp& x = Items(i);
        if (x.Rede.trimmed().toLower() == r && x.NSU == nsu
            && (codigoFinalizacao.isEmpty() || x.Finalizacao == codigoFinalizacao))
            return i;
    }
    return -1;
}

void TZUDaTEFAPIRespostas::gravarArquivoResposta(int index, bool sobrescrever)
{
    if (index < 0 || index >= Count())
        return;
    TZUDaTEFResp& r = Items(index);
    // An approved charge is journaled even when it needs no confirmation and prints nothing (a PIX paid at
    // the terminal): a stop before its sale is recorded must still find it and undo it.
    const bool cobranca = r.Sucesso && r.ValorTotal > platform::Decimal(0);
    if (!r.Confirmar && !cobranca && r.ImagemComprovante1aVia.isEmpty() && r.ImagemComprovante2aVia.isEmpty())
        return;
    prepararDiretorio();
    QString nome = r.ArqBackup();
    if (nome.isEmpty()) {
        // A file left by an earlier sale (still to be settled) is never overwritten: the next
        // free number is taken instead.
        for (int n = index;; ++n) {
            // Index 4 first tries ZUDa_004.tef. The prefix and extension must keep matching the
            // pattern CarregarRespostasDoDiretorioTrabalho searches for, or the files would not be
            // found after a restart.
            nome = m_dirTrabalho + QStringLiteral("ZUDa_%1.tef").arg(n, 3, 10, QLatin1Char('0'));
            if (!QFileInfo::exists(nome) || pertenceALista(nome))
                break;
        }
    }
    if (sobrescrever || !QFileInfo::exists(nome)) {
        // Once the name is on the response, later saves go to the same file instead of taking
        // another number.
        r.setArqBackup(nome);
        r.ProtegerDadosCartao();
        r.Conteudo().GravarArquivo(nome, true);
    }
}

// Returns the position of the stored response. For a duplicate that is the existing item, left
// unchanged and not written again. Without a network or an NSU there is nothing to compare, so the
// response is always appended.
int TZUDaTEFAPIRespostas::AdicionarRespostaTEF(const TZUDaTEFResp& resp)
{
    if (!resp.Rede.trimmed().isEmpty() && !resp.NSU.trimmed().isEmpty()) {
        const int i = AcharTransacao(resp.Rede, resp.NSU, resp.Finalizacao);
        if (i >= 0)
            return i;
    }
    auto copia = m_respClass();
    copia->Assign(resp);
    m_itens.push_back(std::move(copia));
    const int index = Count() - 1;
    if (m_gravarRespostas) {
        try {
            gravarArquivoResposta(index, true);
        } catch (...) {
            // Not stored means not journaled: the caller must not confirm it.
            m_itens.pop_back();
            throw;
        }
    }
    return index;
}

// Writes whatever m_gravarRespostas says. A failed write raises at once, leaving the later items
// unsaved.
void TZUDaTEFAPIRespostas::SalvarRespostasTEF()
{
    for (int i = 0; i < Count(); ++i)
        gravarArquivoResposta(i, true);
}

void TZUDaTEFAPIRespostas::GravarRespostaTEF(TZUDaTEFResp& resp)
{
    // Without a file name the response was never journaled, and this method only updates existing
    // files.
    if (resp.ArqBackup().isEmpty())
        return;
    resp.ProtegerDadosCartao();
    resp.Conteudo().GravarArquivo(resp.ArqBackup(), true);
}

void TZUDaTEFAPIRespostas::GravarRespostaTEF(int index)
{
    if (index >= 0 && index < Count())
        GravarRespostaTEF(Items(index));
}

bool TZUDaTEFAPIRespostas::pertenceALista(const QString& arquivo) const
{
    for (const auto& r : m_itens)
        if (r->ArqBackup() == arquivo)
            return true;
    return false;
}

// Compares addresses, not contents, so the pointer must come from this list. A stranger gives -1,
// which ApagarRespostaTEF ignores.
int TZUDaTEFAPIRespostas::indiceDe(const TZUDaTEFResp* resp) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_itens[static_cast<std::size_t>(i)].get() == resp)
            return i;
    return -1;
}

// Erasing destroys the response and moves later ones down by one, so references to it and
// remembered indexes are no longer valid.
void TZUDaTEFAPIRespostas::ApagarRespostaTEF(int index)
{
    if (index < 0 || index >= Count())
        return;
    const QString arq = Items(index).ArqBackup();
    if (!arq.isEmpty() && QFileInfo::exists(arq))
        QFile::remove(arq);
    m_itens.erase(m_itens.begin() + index);
}

void TZUDaTEFAPIRespostas::ApagarRespostaTEF(const TZUDaTEFResp* resp)
{
    ApagarRespostaTEF(indiceDe(resp));
}

// Deletes every listed file, even that of a charge still waiting for confirmation, which
// setIdentificadorTransacao would keep.
void TZUDaTEFAPIRespostas::LimparRespostasTEF()
{
    while (Count() > 0)
        ApagarRespostaTEF(0);
    Clear();
}

void TZUDaTEFAPIRespostas::CarregarRespostasDoDiretorioTrabalho()
{
    prepararDiretorio();
    Clear();
    m_invalidos.clear();
    QDir dir(m_dirTrabalho);
    // Sorting by name fixes the load order. The identifier is overwritten for each valid file, so
    // the last one decides it.
    const QStringList nomes =
        dir.entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files, QDir::Name);
    for (const QString& n : nomes) {
        const QString arq = dir.filePath(n);
        auto r = m_respClass();
        bool valido = true;
        try {
            r->LeArquivo(arq);
        } catch (const EZUDaTEFErro&) {
            valido = false; // a field the client cannot read (a payment number that is no number)
        }
        // A stored response is numbered fields only and always has its header; anything else
        // was not written by us whole, so it is left for the operator to look at.
        valido = valido && r->Conteudo().Count() > 0 && r->Conteudo().AchaLinha(899, 100) >= 0;
        for (int i = 0; valido && i < r->Conteudo().Count(); ++i) {
            const TZUDaTEFLinha& l = r->Conteudo().Linha(i);
            // field 0 (a client's result code) is a numbered field too
            static const QRegularExpression numerada(QStringLiteral("^\\d{3,}-\\d{3}$"));
            // "007-012" and "1000-001" pass the pattern; any other key needs the response class to
            // accept it. One refused key rejects the whole file.
            valido = numerada.match(l.Chave()).hasMatch() || r->ChaveLivreValida(l.Chave());
        }
        if (!valido) {
            m_invalidos << QStringLiteral("A resposta TEF gravada em %1 não pôde ser lida e foi mantida no "
                                          "diretório para conferência do operador.").arg(arq);
            // The rejected file is not in the list, but its name still counts as taken when a new
            // response looks for a free number.
            continue;
        }
        // Ties the loaded response to its file, so that updates and deletions reach that file and
        // not a new one.
        r->setArqBackup(arq);
        m_identificador = r->DocumentoVinculado;
        m_dataHoraIdentificador = r->DataHoraTransacaoLocal;
        m_itens.push_back(std::move(r));
    }
}

void TZUDaTEFAPIRespostas::AtualizarTransacaoComTerceiraPerna(const QString& rede, const QString& nsu,
                                                              const QString& codigoFinalizacao,
                                                              std::optional<TZUDaTEFStatusTransacao> status)
{
    const int i = AcharTransacao(rede, nsu, codigoFinalizacao);
    if (i >= 0)
        AtualizarTransacaoComTerceiraPerna(&Items(i), status);
}

void TZUDaTEFAPIRespostas::AtualizarTransacaoComTerceiraPerna(TZUDaTEFResp* resp,
                                                              std::optional<TZUDaTEFStatusTransacao> status)
{
    if (!resp)
        return;
    // Without a status the outcome already recorded stays as it is; only the sent mark changes.
    if (status)
        resp->setDesfecho(statusConfirma(*status) ? TZUDaTEFResp::kDesfechoConfirmada
                                                  : TZUDaTEFResp::kDesfechoDesfeita);
    // Set before the write so that one save carries both the outcome and the mark. From here on
    // setIdentificadorTransacao may delete the file.
    resp->setCNFEnviado(true);
    GravarRespostaTEF(*resp);
}

} // namespace kiv::payments::tef
