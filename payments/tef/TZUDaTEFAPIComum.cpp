/*
 * Drives TEF operations through a replaceable vendor client and keeps what is needed to settle
 * each charge after a crash. An operation is logged, checked, prepared, run by the client and
 * closed, even when it throws. Stored responses and the last response are the state shared by the
 * settling methods, both built by the client's own factory. While an answer is being read, a
 * separate journal holds the sale and amount; a journal left behind is settled or reported to the
 * operator. Initialising ties this together: it starts the client, resolves leftover journals,
 * then treats the stored responses as configured.
 */
#include "payments/tef/TZUDaTEFAPIComum.h"

#include "payments/tef/EZUDaTEFErro.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kiv::payments::tef {

namespace {

using St = TZUDaTEFStatusTransacao;

QString nomesCartoes(const TZUDaTEFTiposCartao& tipos)
{
    if (tipos.isEmpty())
        return QStringLiteral("[]");
    QList<TZUDaTEFTipoCartao> l(tipos.begin(), tipos.end());
    // Sorted so that the same selection logs the same text, whatever order the container iterates
    // in.
    std::sort(l.begin(), l.end());
    QStringList nomes;
    for (TZUDaTEFTipoCartao t : l)
        nomes << nomeEnum(t);
    return QStringLiteral("[ ") + nomes.join(QStringLiteral(", ")) + QStringLiteral(" ]");
}

} // namespace

QString valorBrasileiro(const Decimal& valor)
{
    return valor.format(u"#,##0.00;-#,##0.00");
}

TZUDaTEFAPIComum::TZUDaTEFAPIComum(QString pastaPrograma)
    : m_pastaPrograma(std::move(pastaPrograma)), m_cliente(std::make_unique<TZUDaTEFAPIComumClass>(this))
{
    CriarRespostasTEF();
}

TZUDaTEFAPIComum::~TZUDaTEFAPIComum() = default;

// Worked out on first use and then kept: with the program in "C:/loja" it gives "C:/loja/tef/".
// Code that reads m_dirTrabalho directly may still find it empty.
QString TZUDaTEFAPIComum::DiretorioTrabalho()
{
    if (m_dirTrabalho.isEmpty()) {
        const QString programa =
            m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma;
        m_dirTrabalho = comBarraFinal(programa) + QStringLiteral("tef/");
    }
    return m_dirTrabalho;
}

// Only a real change raises. Setting a property to its present value is accepted even while
// initialised, and because DoException throws, the setter's assignment is not reached.
void TZUDaTEFAPIComum::verificarAlteracao(bool diferente, const char* nome)
{
    if (diferente && Inicializado())
        DoException(QStringLiteral("%1 não pode ser modificado após TEF Inicializado").arg(QString::fromLatin1(nome)));
}

void TZUDaTEFAPIComum::setDiretorioTrabalho(const QString& v)
{
    // The final slash is added before comparing, so the same folder written without it does not
    // count as a change.
    const QString novo = comBarraFinal(v);
    verificarAlteracao(novo != m_dirTrabalho, "DiretorioTrabalho");
    m_dirTrabalho = novo;
}

void TZUDaTEFAPIComum::setGravarRespostas(bool v)
{
    verificarAlteracao(v != m_gravarRespostas, "GravarRespostas");
    m_gravarRespostas = v;
}

void TZUDaTEFAPIComum::setLimparRespostasQuandoNovoIdentificador(bool v)
{
    verificarAlteracao(v != m_limparQuandoNovo, "LimparRespostasQuandoNovoIdentificador");
    m_limparQuandoNovo = v;
}

void TZUDaTEFAPIComum::setTratamentoTransacaoPendente(TZUDaTEFTratamentoTransacaoPendente v)
{
    verificarAlteracao(v != m_pendente, "TratamentoTransacaoPendente");
    m_pendente = v;
}

void TZUDaTEFAPIComum::setTratamentoTransacaoInicializacao(TZUDaTEFTratamentoTransacaoInicializacao v)
{
    verificarAlteracao(v != m_inicializacao, "TratamentoTransacaoInicalizacao");
    m_inicializacao = v;
}

// Builds a new list from the settings as they are now, which is how changes made through the
// setters reach it. Responses held in memory are dropped along with the last response, so
// references to either must not be kept across this call.
void TZUDaTEFAPIComum::CriarRespostasTEF()
{
    m_respostas = std::make_unique<TZUDaTEFAPIRespostas>(m_cliente->TEFRespClass(), m_dirTrabalho, m_gravarRespostas,
                                                         m_limparQuandoNovo, m_pastaPrograma);
    CriarUltimaRespostaTEF();
}

void TZUDaTEFAPIComum::CriarUltimaRespostaTEF()
{
    // TEFRespClass() yields a factory and the second pair of parentheses calls it, so the last
    // response has the type the current client expects.
    m_ultimaResposta = m_cliente->TEFRespClass()();
}

void TZUDaTEFAPIComum::setCliente(std::unique_ptr<TZUDaTEFAPIComumClass> cliente)
{
    // The client changes first, since the list and the last response are created with the factory
    // of the client now in place.
    m_cliente = std::move(cliente);
    CriarRespostasTEF();
}

// The status tells how the confirmation came about: while initialising it is the manual success,
// during normal operation the automatic one. statusDesfazer makes the same distinction for
// undoing, with a power failure at start-up and a general error otherwise.
TZUDaTEFStatusTransacao TZUDaTEFAPIComum::statusConfirmar() const
{
    return m_inicializando ? St::tefstsSucessoManual : St::tefstsSucessoAutomatico;
}

TZUDaTEFStatusTransacao TZUDaTEFAPIComum::statusDesfazer() const
{
    return m_inicializando ? St::tefstsErroEnergia : St::tefstsErroDiverso;
}

// A blank message returns without throwing, so a caller that builds its text at run time continues
// after this call. Other messages are logged before the throw.
void TZUDaTEFAPIComum::DoException(const QString& aErrorMsg)
{
    if (aErrorMsg.trimmed().isEmpty())
        return;
    GravarLog(QStringLiteral("EZUDaTEFAPIErro: ") + aErrorMsg);
    throw EZUDaTEFAPIErro(aErrorMsg);
}

void TZUDaTEFAPIComum::GravarLog(const QString& aString)
{
    bool tratado = false;
    // The handler sees each line first and can set tratado to keep it out of the file.
    if (QuandoGravarLog)
        QuandoGravarLog(aString, tratado);
    if (tratado || ArqLOG.isEmpty())
        return;
    QFile f(ArqLOG);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return; // a log that cannot be written never stops a payment
    const QString linha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz"))
                          + QStringLiteral(" - ") + aString + QStringLiteral("\r\n");
    // Written as Latin-1; characters outside that set are lost. The file is opened for each line
    // and closed on return, so lines already logged do not depend on a later orderly shutdown.
    f.write(linha.toLatin1());
}

void TZUDaTEFAPIComum::Inicializar()
{
    GravarLog(QStringLiteral("Inicializar"));
    // Settings may have changed since construction, so the list is rebuilt before anything reads
    // it. The event checks follow and run before the client is started.
    CriarRespostasTEF();
    if (!QuandoFinalizarOperacao)
        DoException(QStringLiteral("Evento %1 não foi implementado na sua aplicação").arg(QStringLiteral("QuandoFinalizarOperacao")));
    if (m_pendente == TZUDaTEFTratamentoTransacaoPendente::tefpenPerguntar && !QuandoDetectarTransacaoPendente)
        DoException(QStringLiteral("Evento %1 não foi implementado na sua aplicação")
                        .arg(QStringLiteral("QuandoDetectarTransacaoPendente")));
    // A bare file name such as "tef.log" is placed in the program folder instead of the process's
    // current directory; a name with any path in it is kept.
    if (!ArqLOG.trimmed().isEmpty() && QFileInfo(ArqLOG).fileName() == ArqLOG.trimmed()) {
        const QString programa = m_pastaPrograma.isEmpty() ? QCoreApplication::applicationDirPath() : m_pastaPrograma;
        ArqLOG = comBarraFinal(programa) + ArqLOG.trimmed();
    }
    // Set for as long as start-up settling runs, since statusConfirmar and statusDesfazer depend
    // on it. It is cleared on both ways out; left set, later sales would carry the start-up
    // statuses.
    m_inicializando = true;
    try {
        // The client starts before anything is settled, because cancelling and finalising refuse
        // to run on a component that is not initialised.
        m_cliente->Inicializar();
        tratarInicializacao();
    } catch (...) {
        m_inicializando = false;
        throw;
    }
    m_inicializando = false;
}

void TZUDaTEFAPIComum::DesInicializar()
{
    GravarLog(QStringLiteral("DesInicializar"));
    CriarRespostasTEF();
    m_cliente->DesInicializar();
}

void TZUDaTEFAPIComum::tratarInicializacao()
{
    // Journals of interrupted answers come first, whatever the configured treatment, and may
    // themselves cancel a charge. Then one of three paths is taken: cancel or undo everything,
    // settle by the recorded sales, or process the pending ones.
    resolverDiarioLeitura();
    if (m_inicializacao == TZUDaTEFTratamentoTransacaoInicializacao::tefopiCancelarOuEstornar) {
        CancelarOuEstornarTransacoesDiretorioTrabalho();
        return;
    }
    m_cliente->CarregarPendentes(*m_respostas);
    avisarArquivosInvalidos();
    // When the application can tell whether a sale was recorded, that decides, and the choice to
    // process pending transactions or not is no longer consulted.
    if (QuandoVerificarVendaGravada) {
        recuperarPelaVenda();
        return;
    }
    if (m_inicializacao == TZUDaTEFTratamentoTransacaoInicializacao::tefopiProcessarPendentes)
        VerificarTransacoesPendentes();
}

void TZUDaTEFAPIComum::AbrirDiarioLeitura()
{
    m_diarioLeitura.clear();
    // Without recording there is no journal: the path stays empty, and an empty path turns the
    // keeping and closing methods into no-ops.
    if (!m_gravarRespostas)
        return;
    QDir().mkpath(DiretorioTrabalho());
    // A journal of its own for each answer: one left by an earlier answer stays as it is.
    const QString base = comBarraFinal(DiretorioTrabalho()) + QStringLiteral("ZUDa_leitura_")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    m_diarioLeitura = base + QStringLiteral(".jnl");
    // Two answers within the same millisecond would share a name, so the second gets "_1", the
    // third "_2", and so on.
    for (int n = 1; QFile::exists(m_diarioLeitura); ++n)
        m_diarioLeitura = base + QStringLiteral("_%1.jnl").arg(n);
    TZUDaTEFArquivo d;
    d.GravaInformacao(899, 100, QStringLiteral("CRT"));
    // The sale's identifier is what ResolverCobrancasCortadas later matches on, and the amount on
    // the next line is the fallback for a cancellation when the answer names none. Both are
    // therefore written before the answer has been read.
    d.GravaInformacao(899, 102, m_respostas->IdentificadorTransacao());
    d.GravaInformacao(899, 950, m_valorEmCurso.toString());
    d.GravaInformacao(899, 951, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    d.GravarArquivo(m_diarioLeitura, true);
}

void TZUDaTEFAPIComum::GuardarNoDiarioLeitura(const TZUDaTEFArquivo& conteudo, const QString& motivo)
{
    if (m_diarioLeitura.isEmpty())
        return;
    const QString arq = m_diarioLeitura;
    TZUDaTEFArquivo abertura;
    // The opening lines must be read before the end of this method writes the answer over the same
    // file.
    if (QFile::exists(arq))
        abertura.LeArquivo(arq);
    std::unique_ptr<TZUDaTEFResp> r = m_cliente->TEFRespClass()();
    r->Conteudo() = conteudo;
    // The content passes through a response so that its card data is protected before anything
    // reaches the disk.
    r->ProtegerDadosCartao();
    TZUDaTEFArquivo& d = r->Conteudo();
    // What the journal knew when the answer arrived stays beside what came.
    for (const auto& [id, seq] : {std::pair{899, 100}, std::pair{899, 102}, std::pair{899, 950}, std::pair{899, 951}})
        if (d.AchaLinha(id, seq) < 0 && abertura.AchaLinha(id, seq) >= 0)
            d.GravaInformacao(id, seq, abertura.LeInformacao(id, seq).AsString());
    // The reason is cut to 200 characters; it is quoted later in the operator's warning.
    d.GravaInformacao(899, 952, motivo.left(200));
    // What identifies the charge, as far as the answer told it, stands on lines of its own.
    std::unique_ptr<TZUDaTEFResp> lida = m_cliente->TEFRespClass()();
    lida->Conteudo() = d;
    try {
        lida->ConteudoToProperty();
    } catch (const std::exception&) {
        // an answer that does not read leaves only its bytes
    }
    if (!lida->NSU.trimmed().isEmpty())
        d.GravaInformacao(899, 960, lida->NSU.trimmed());
    if (!lida->CodigoAutorizacaoTransacao.trimmed().isEmpty())
        d.GravaInformacao(899, 961, lida->CodigoAutorizacaoTransacao.trimmed());
    if (lida->ValorTotal > Decimal())
        d.GravaInformacao(899, 962, lida->ValorTotal.toString());
    d.GravarArquivo(arq, true);
    // Kept for the next start: nothing of this payment removes it now.
    m_diarioLeitura.clear();
}

// Closes the journal of an answer that needs no recovery by deleting it. After
// GuardarNoDiarioLeitura the path is empty, so a close that follows leaves the kept file alone.
void TZUDaTEFAPIComum::FecharDiarioLeitura()
{
    if (!m_diarioLeitura.isEmpty())
        QFile::remove(m_diarioLeitura);
    m_diarioLeitura.clear();
}

// An answer that was not read to the end, read again now. The sale never took it, so it is settled
// as a stop before the sale was recorded is: a charge waiting for its confirmation is undone, a
// final one with its NSU is cancelled (for its amount, or the amount asked). Anything else (no NSU,
// a cancellation refused) is the operator's, told once; the journal is kept beside, renamed.
void TZUDaTEFAPIComum::resolverDiarioLeitura()
{
    const QDir pasta(DiretorioTrabalho());
    // Sorting by name takes the journals by their time stamps, oldest first. The names are
    // collected before the loop, so removing or renaming files inside it does not disturb the
    // walk.
    for (const QString& nome : pasta.entryList({QStringLiteral("ZUDa_leitura_*.jnl")}, QDir::Files, QDir::Name)) {
        const CobrancaCortada c{pasta.filePath(nome), resolverDiarioLeitura(pasta.filePath(nome))};
        if (c.aviso.isEmpty())
            continue;
        // Renamed before the operator is told: the new name ends in ".aviso" and no longer matches
        // the filter, so the next start does not repeat the warning.
        ArquivarCobrancaCortada(c);
        if (QuandoAvisoOperador)
            QuandoAvisoOperador(c.aviso);
    }
}

// Settles the leftover journals of one sale and returns those that need the operator. Unlike the
// start-up walk it neither archives nor warns: the caller passes each result to
// ArquivarCobrancaCortada once it has been dealt with, otherwise the journal is found again.
QList<TZUDaTEFAPIComum::CobrancaCortada> TZUDaTEFAPIComum::ResolverCobrancasCortadas(const QString& identificadorTransacao)
{
    GravarLog(QStringLiteral("ResolverCobrancasCortadas( ") + identificadorTransacao + QStringLiteral(" )"));
    QList<CobrancaCortada> r;
    const QString venda = identificadorTransacao.trimmed();
    // A blank identifier would match each journal that carries no sale.
    if (venda.isEmpty())
        return r;
    const QDir pasta(DiretorioTrabalho());
    for (const QString& nome : pasta.entryList({QStringLiteral("ZUDa_leitura_*.jnl")}, QDir::Files, QDir::Name)) {
        const QString arq = pasta.filePath(nome);
        // The one being read now is no leftover.
        if (arq == m_diarioLeitura)
            continue;
        // Read as plain lines first, so journals of other sales are left untouched.
        TZUDaTEFArquivo d;
        d.LeArquivo(arq);
        if (d.LeInformacao(899, 102).AsString().trimmed() != venda)
            continue;
        if (QString aviso = resolverDiarioLeitura(arq); !aviso.isEmpty())
            r.append({arq, aviso});
    }
    return r;
}

void TZUDaTEFAPIComum::ArquivarCobrancaCortada(const CobrancaCortada& cobranca)
{
    GravarLog(cobranca.aviso);
    // QFile::rename does not replace an existing file, so an older warning of the same name is
    // removed first.
    QFile::remove(cobranca.arquivo + QStringLiteral(".aviso"));
    QFile::rename(cobranca.arquivo, cobranca.arquivo + QStringLiteral(".aviso"));
}

// An empty result means the charge was settled and its journal removed. Any text is a warning for
// the operator, and the journal is then still in place.
QString TZUDaTEFAPIComum::resolverDiarioLeitura(const QString& arq)
{
    GravarLog(QStringLiteral("ResolverDiarioLeitura( ") + arq + QStringLiteral(" )"));
    std::unique_ptr<TZUDaTEFResp> r = m_cliente->TEFRespClass()();
    // Stays false when the answer cannot be read; nothing is then undone or cancelled
    // automatically, and the method goes on to build the warning from the raw lines.
    bool lida = false;
    try {
        r->LeArquivo(arq);
        lida = true;
    } catch (const std::exception&) {
        // read as far as it goes: nothing to settle by itself
    }
    // The backup path is blanked here and again on the last response, so neither names a stored
    // file while the charge is being settled.
    r->setArqBackup(QString());
    TZUDaTEFArquivo d;
    d.LeArquivo(arq);
    // An absent line reads as a blank: what the journal does not know is said as unknown, never as blanks.
    const auto campo = [&d](qint16 seq) { return d.LeInformacao(899, seq).AsString().trimmed(); };
    const QString valor = campo(950);
    const QString venda = campo(102);
    QString motivo = campo(952);
    if (lida && !r->NSU.trimmed().isEmpty()) {
        // A charge that still awaits confirmation only has to be undone. Settling works on the
        // last response, hence the copy. The journal is deleted after it returns, so an exception
        // leaves it for another attempt.
        if (r->Confirmar && !r->CNFEnviado()) {
            m_ultimaResposta->Assign(*r);
            m_ultimaResposta->setArqBackup(QString());
            ResolverTransacaoPendente(statusDesfazer());
            QFile::remove(arq);
            return {};
        }
        // A final charge: cancelled for the amount it names, or the amount asked when it names none.
        const TZUDaTEFResp copia = *r;
        const Decimal pedido = Decimal::tryParse(valor).value_or(Decimal());
        const Decimal quanto = copia.ValorTotal > Decimal() && copia.RecusaResposta.isEmpty() ? copia.ValorTotal : pedido;
        if (quanto > Decimal()) {
            if (CancelarTransacao(copia.NSU, copia.CodigoAutorizacaoTransacao, copia.DataHoraTransacaoLocal, quanto,
                                  copia.Finalizacao, copia.Rede)) {
                QFile::remove(arq);
                return {};
            }
            // Replaces any reason stored with the journal, since the refusal is what the operator
            // now has to act on.
            motivo = QStringLiteral("o cancelamento da transação (Rede: %1, NSU: %2) foi recusado").arg(copia.Rede, copia.NSU);
        }
    }
    QString qual;
    const QString nsu = campo(960);
    const QString autorizacao = campo(961);
    // These lines were saved from whatever part of the answer could be read, so they may hold an
    // identification even when the response itself does not read.
    if (!nsu.isEmpty())
        qual += QStringLiteral(", NSU ") + nsu;
    if (!autorizacao.isEmpty())
        qual += QStringLiteral(", autorização ") + autorizacao;
    if (nsu.isEmpty() && autorizacao.isEmpty())
        qual += QStringLiteral(", sem NSU nem autorização na resposta");
    const QString quando = campo(951);
    const auto lido = Decimal::tryParse(valor);
    // Unknown parts are stated as unknown: no sale gives "(não identificada)", an amount that does
    // not parse gives "?". The path quoted at the end already carries ".aviso", which becomes true
    // once the caller archives the journal.
    return QStringLiteral("A resposta do TEF da venda %1 (valor %2%3%4) não foi lida até o fim: %5. Confira no TEF se"
                          " a transação foi aprovada e, se foi, cancele-a; a resposta foi guardada em %6.")
        .arg(venda.isEmpty() ? QStringLiteral("(não identificada)") : venda,
             lido ? valorBrasileiro(*lido) : QStringLiteral("?"),
             quando.isEmpty() ? QString() : QStringLiteral(", em ") + quando, qual,
             motivo.isEmpty() ? QStringLiteral("o programa parou durante a leitura") : motivo,
             arq + QStringLiteral(".aviso"));
}

void TZUDaTEFAPIComum::avisarArquivosInvalidos()
{
    for (const QString& m : m_respostas->ArquivosInvalidos()) {
        GravarLog(m);
        if (QuandoAvisoOperador)
            QuandoAvisoOperador(m);
    }
}

// Each stored response is settled by what became of its sale: a charge whose sale was recorded is
// confirmed, one whose sale was not is undone (or cancelled when it had been confirmed). Every
// step is written to the file before the next, so a crash while settling repeats no step that
// was recorded as done.
void TZUDaTEFAPIComum::recuperarPelaVenda()
{
    GravarLog(QStringLiteral("RecuperarTransacoesPelaVenda: ") + QString::number(m_respostas->Count()));
    int i = 0;
    while (i < m_respostas->Count()) {
        TZUDaTEFResp* r = &m_respostas->Items(i);
        const bool pagamento = r->Header() == QLatin1String("CRT");
        // Asked for each response by its linked document; together with whether the response is a
        // "CRT" payment, the answer decides the outcome.
        const bool venda = QuandoVerificarVendaGravada(r->DocumentoVinculado);
        QString desfecho = r->Desfecho();
        if (r->Confirmar && !r->CNFEnviado()) {
            m_ultimaResposta->Assign(*r);
            // Only a payment without its sale is undone. Pending responses of another kind, such
            // as a cancellation, are confirmed whether or not a sale exists.
            const St status = (venda || !pagamento) ? statusConfirmar() : statusDesfazer();
            ResolverTransacaoPendente(status);
            desfecho = QString::fromLatin1(statusConfirma(status) ? TZUDaTEFResp::kDesfechoConfirmada
                                                                  : TZUDaTEFResp::kDesfechoDesfeita);
        } else if ((r->Confirmar || pagamento) && desfecho.isEmpty()) {
            // A charge that needs no confirmation is final as it came: it stands as confirmed.
            desfecho = QString::fromLatin1(TZUDaTEFResp::kDesfechoConfirmada);
        }
        // Covers a payment that was already confirmed, or was final from the beginning, but has no
        // recorded sale: it can no longer be undone and must be cancelled. One undone just above
        // carries the other outcome and skips this block.
        if (pagamento && !venda && desfecho == QLatin1String(TZUDaTEFResp::kDesfechoConfirmada)) {
            // A copy, because the cancellation may add to the list and the item's address may
            // change while its fields are still being used.
            const TZUDaTEFResp copia = *r;
            const bool cancelada = CancelarTransacao(copia.NSU, copia.CodigoAutorizacaoTransacao,
                                                     copia.DataHoraTransacaoLocal, copia.ValorTotal,
                                                     copia.Finalizacao, copia.Rede);
            r = &m_respostas->Items(i); // the cancellation may have added to the list
            if (!cancelada) {
                const QString m = QStringLiteral("A transação TEF da venda %1 (Rede: %2, NSU: %3) não pôde ser "
                                                 "cancelada; a resposta foi mantida em %4.")
                                      .arg(copia.DocumentoVinculado, copia.Rede, copia.NSU, copia.ArqBackup());
                GravarLog(m);
                if (QuandoAvisoOperador)
                    QuandoAvisoOperador(m);
                // A refused cancellation keeps its response and file, so it is tried again at the
                // next start; the loop steps past it.
                ++i;
                continue;
            }
            // The outcome is saved before the response is deleted. A stop between the two leaves a
            // response marked as cancelled, which the next start deletes without asking for a
            // second cancellation.
            r->setDesfecho(TZUDaTEFResp::kDesfechoCancelada);
            m_respostas->GravarRespostaTEF(*r);
        }
        // The index is not advanced: the next response moves into the freed position.
        m_respostas->ApagarRespostaTEF(i);
    }
}

// Brackets each client operation between preparing and ending. The end also runs when the
// operation throws, because that is where the client closes it; if preparing throws, neither the
// operation nor the end runs.
template <class F>
bool TZUDaTEFAPIComum::executarOperacao(TZUDaTEFAPIMetodo metodo, F&& operacao)
{
    m_cliente->PrepararOperacao(metodo);
    bool resultado = false;
    try {
        resultado = operacao();
    } catch (...) {
        m_cliente->EncerrarOperacao();
        throw;
    }
    m_cliente->EncerrarOperacao();
    return resultado;
}

bool TZUDaTEFAPIComum::EfetuarPagamento(const QString& identificadorTransacao, const Decimal& valorPagto,
                                        TZUDaTEFModalidadePagamento modalidade,
                                        const TZUDaTEFTiposCartao& cartoesAceitos,
                                        TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                        const QDateTime& dataPreDatado, const QString& dadosAdicionais)
{
    // Logged before the checks, so a refused request also leaves a trace. Instalments, the
    // pre-dated day and the additional data appear only when given.
    QString log = QStringLiteral("EfetuarPagamento( ") + identificadorTransacao + QStringLiteral(", ")
                  + valorBrasileiro(valorPagto) + QStringLiteral(", ") + nomeEnum(modalidade) + QStringLiteral(", ")
                  + nomeEnum(financiamento) + QStringLiteral(", ") + nomesCartoes(cartoesAceitos);
    if (parcelas != 0)
        log += QStringLiteral(", ") + QString::number(parcelas);
    if (dataPreDatado.isValid())
        log += QStringLiteral(", ") + dataPreDatado.toString(QStringLiteral("dd/MM/yyyy"));
    if (!dadosAdicionais.isEmpty())
        log += QStringLiteral(", ") + dadosAdicionais;
    GravarLog(log + QStringLiteral(" )"));
    // Every vendor's client alike: nothing of zero or less is asked of the acquirer, judged in whole
    // cents, since each client turns the amount into cents its own way (cut or rounded) and 0,004 or
    // 0,005 would go out as 0 with some of them and be approved.
    if (valorPagto.truncate(2) <= Decimal())
        DoException(QStringLiteral("Valor do Pagamento inválido"));
    if (!Inicializado())
        DoException(QStringLiteral("Componente não está inicializado"));
    // Set before the operation starts, so that a journal opened during it carries this sale.
    m_respostas->setIdentificadorTransacao(identificadorTransacao);
    // AbrirDiarioLeitura writes this amount to the journal, so it too must be in place before the
    // client begins.
    m_valorEmCurso = valorPagto;
    return executarOperacao(TZUDaTEFAPIMetodo::tefmtdPagamento, [&] {
        return m_cliente->EfetuarPagamento(valorPagto, modalidade, cartoesAceitos, financiamento, parcelas,
                                           dataPreDatado, dadosAdicionais);
    });
}

bool TZUDaTEFAPIComum::EfetuarAdministrativa(TZUDaTEFOperacao operacao, const QString& identificadorTransacao)
{
    GravarLog(QStringLiteral("EfetuarAdministrativa( ") + nomeEnum(operacao) + QStringLiteral(", ")
              + identificadorTransacao + QStringLiteral(" )"));
    if (!Inicializado())
        DoException(QStringLiteral("Componente não está inicializado"));
    m_respostas->setIdentificadorTransacao(identificadorTransacao);
    return executarOperacao(TZUDaTEFAPIMetodo::tefmtdAdministrativa,
                            [&] { return m_cliente->EfetuarAdministrativa(operacao); });
}

// Takes the operation as free text, for operations that have no enumerator; checks and sequence
// are the same as in the overload above.
bool TZUDaTEFAPIComum::EfetuarAdministrativa(const QString& operacao, const QString& identificadorTransacao)
{
    GravarLog(QStringLiteral("EfetuarAdministrativa( ") + operacao + QStringLiteral(", ") + identificadorTransacao
              + QStringLiteral(" )"));
    if (!Inicializado())
        DoException(QStringLiteral("Componente não está inicializado"));
    m_respostas->setIdentificadorTransacao(identificadorTransacao);
    return executarOperacao(TZUDaTEFAPIMetodo::tefmtdAdministrativa,
                            [&] { return m_cliente->EfetuarAdministrativa(operacao); });
}

// Returns whether the client accepted the cancellation, and start-up settling relies on that
// result. The identifier is not changed here, so the cancellation runs under the sale already set.
bool TZUDaTEFAPIComum::CancelarTransacao(const QString& nsu, const QString& codigoAutorizacaoTransacao,
                                         const QDateTime& dataHoraTransacao, const Decimal& valor,
                                         const QString& codigoFinalizacao, const QString& rede)
{
    GravarLog(QStringLiteral("CancelarTransacao( ") + nsu + QStringLiteral(", ") + codigoAutorizacaoTransacao
              + QStringLiteral(", ") + dataHoraTransacao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
              + QStringLiteral(", ") + valorBrasileiro(valor) + QStringLiteral(", ") + codigoFinalizacao
              + QStringLiteral(", ") + rede + QStringLiteral(" )"));
    if (!Inicializado())
        DoException(QStringLiteral("Componente não está inicializado"));
    return executarOperacao(TZUDaTEFAPIMetodo::tefmtdCancelamento, [&] {
        return m_cliente->CancelarTransacao(nsu, codigoAutorizacaoTransacao, dataHoraTransacao, valor,
                                            codigoFinalizacao, rede);
    });
}

void TZUDaTEFAPIComum::FinalizarTransacao(const QString& rede, const QString& nsu, const QString& codigoFinalizacao,
                                          TZUDaTEFStatusTransacao status)
{
    GravarLog(QStringLiteral("    FinalizarTransacao( ") + rede + QStringLiteral(", ") + nsu + QStringLiteral(", ")
              + codigoFinalizacao + QStringLiteral(", ") + nomeStatus(status) + QStringLiteral(" )"));
    if (!Inicializado())
        DoException(QStringLiteral("Componente não está inicializado"));
    // The client is told first; if it throws, the stored response keeps its pending state and can
    // be finalised again.
    m_cliente->FinalizarTransacao(rede, nsu, codigoFinalizacao, status);
    const int i = m_respostas->AcharTransacao(rede, nsu, codigoFinalizacao);
    // A transaction without a stored response has been sent to the client, but nothing is updated
    // and the event is not raised.
    if (i < 0)
        return;
    TZUDaTEFResp& r = m_respostas->Items(i);
    m_respostas->AtualizarTransacaoComTerceiraPerna(&r, status);
    if (QuandoFinalizarTransacao) {
        GravarLog(QStringLiteral("      QuandoFinalizarTransacao"));
        QuandoFinalizarTransacao(r, status);
    }
}

void TZUDaTEFAPIComum::FinalizarTransacao(TZUDaTEFStatusTransacao status)
{
    GravarLog(QStringLiteral("  FinalizarTransacao( ") + nomeStatus(status) + QStringLiteral(" )"));
    const TZUDaTEFResp& u = *m_ultimaResposta;
    FinalizarTransacao(u.Rede, u.NSU, u.Finalizacao, status);
}

void TZUDaTEFAPIComum::AbortarTransacaoEmAndamento()
{
    GravarLog(QStringLiteral("AbortarTransacaoEmAndamento"));
    m_cliente->AbortarTransacaoEmAndamento();
}

void TZUDaTEFAPIComum::LimparRespostasTEF()
{
    GravarLog(QStringLiteral("LimparRespostasTEF"));
    m_respostas->LimparRespostasTEF();
}

// Reads the list's own work folder, whereas CarregarRespostasPendentes lets the client decide what
// is pending. Both pass unreadable files on as warnings.
void TZUDaTEFAPIComum::CarregarRespostasDoDiretorioTrabalho()
{
    GravarLog(QStringLiteral("CarregarRespostasDoDiretorioTrabalho"));
    m_respostas->CarregarRespostasDoDiretorioTrabalho();
    avisarArquivosInvalidos();
}

void TZUDaTEFAPIComum::CarregarRespostasPendentes()
{
    GravarLog(QStringLiteral("CarregarRespostasPendentes"));
    m_cliente->CarregarPendentes(*m_respostas);
    avisarArquivosInvalidos();
}

void TZUDaTEFAPIComum::VerificarTransacoesPendentes()
{
    const int total = m_respostas->Count();
    GravarLog(QStringLiteral("VerificarTransacoesPendentes: ") + QString::number(total));
    // The total is taken once, so responses added while settling are not visited; the second
    // condition stops the loop if the list shrinks.
    for (int i = 0; i < total && i < m_respostas->Count(); ++i) {
        // Copied into the last response because ProcessarTransacaoPendente and
        // ResolverTransacaoPendente work on that one, not on the list item.
        m_ultimaResposta->Assign(m_respostas->Items(i));
        if (m_ultimaResposta->Confirmar && !m_ultimaResposta->CNFEnviado())
            ProcessarTransacaoPendente(QStringLiteral("Transação Pendente.\r\nRede: %1\r\nNSU: %2")
                                           .arg(m_ultimaResposta->Rede, m_ultimaResposta->NSU));
    }
}

void TZUDaTEFAPIComum::ProcessarTransacaoPendente(const QString& msgErro)
{
    GravarLog(QStringLiteral("ProcessarTransacaoPendente( ") + msgErro + QStringLiteral(" )"));
    switch (m_pendente) {
    // When asking, nothing is settled here: the handler gets the last response and the message,
    // and the transaction stays pending unless it acts.
    case TZUDaTEFTratamentoTransacaoPendente::tefpenPerguntar:
        GravarLog(QStringLiteral("  QuandoDetectarTransacaoPendente"));
        if (QuandoDetectarTransacaoPendente)
            QuandoDetectarTransacaoPendente(*m_ultimaResposta, msgErro);
        break;
    case TZUDaTEFTratamentoTransacaoPendente::tefpenEstornar:
        ResolverTransacaoPendente(statusDesfazer());
        break;
    case TZUDaTEFTratamentoTransacaoPendente::tefpenConfirmar:
        ResolverTransacaoPendente(statusConfirmar());
        break;
    }
}

void TZUDaTEFAPIComum::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    GravarLog(QStringLiteral("ResolverOperacaoPendente( ") + nomeStatus(status) + QStringLiteral(" )"));
    // The client settles first and the stored state follows, so a failure here does not mark the
    // response as settled. The event comes last and sees the updated response.
    m_cliente->ResolverTransacaoPendente(status);
    m_respostas->AtualizarTransacaoComTerceiraPerna(m_ultimaResposta.get(), status);
    if (QuandoFinalizarTransacao)
        QuandoFinalizarTransacao(*m_ultimaResposta, status);
}

void TZUDaTEFAPIComum::ConfirmarTransacoesPendentes()
{
    GravarLog(QStringLiteral("ConfirmarTransacoesPendentes"));
    FinalizarTransacoesPendentes(statusConfirmar());
}

void TZUDaTEFAPIComum::EstornarTransacoesPendentes()
{
    GravarLog(QStringLiteral("EstornarTransacoesPendentes"));
    FinalizarTransacoesPendentes(statusDesfazer());
}

void TZUDaTEFAPIComum::FinalizarTransacoesPendentes(TZUDaTEFStatusTransacao status)
{
    GravarLog(QStringLiteral("FinalizarTransacoesPendentes( ") + nomeStatus(status) + QStringLiteral(" )"));
    const int total = m_respostas->Count();
    for (int i = 0; i < total && i < m_respostas->Count(); ++i) {
        const TZUDaTEFResp& r = m_respostas->Items(i);
        if (r.Confirmar && !r.CNFEnviado()) {
            // Copied before the call, since finalising updates this same response and then runs
            // the application's handler.
            const QString rede = r.Rede, nsu = r.NSU, fin = r.Finalizacao;
            FinalizarTransacao(rede, nsu, fin, status);
        }
    }
    FinalizarVenda();
}

void TZUDaTEFAPIComum::FinalizarVenda()
{
    // With no stored responses there is no sale to close, and the client is not called.
    if (m_respostas->Count() == 0)
        return;
    GravarLog(QStringLiteral("FinalizarVenda"));
    m_cliente->FinalizarVenda();
}

void TZUDaTEFAPIComum::CancelarOuEstornarTransacoesDiretorioTrabalho()
{
    GravarLog(QStringLiteral("CancelarOuEstornarTransacoesDiretorioTrabalho( ") + m_dirTrabalho + QStringLiteral(" )"));
    m_cliente->CarregarPendentes(*m_respostas);
    avisarArquivosInvalidos();
    // The walk goes over a copy with recording off, because the cancellations below can change the
    // real list while it is being read.
    TZUDaTEFAPIRespostas copia(m_respostas->TEFRespClass(), m_respostas->DiretorioTrabalho(), false, false,
                               m_pastaPrograma);
    copia.Assign(*m_respostas);
    // The first pass settles everything except payments already confirmed, the second cancels
    // those. With a confirmed payment A, a pending payment B and a pending cancellation C, B is
    // undone and C confirmed before the cancellation of A is requested.
    for (int passo = 1; passo <= 2 && copia.Count() > 0; ++passo) {
        int i = 0;
        while (i < copia.Count()) {
            const TZUDaTEFResp r = copia.Items(i);
            const bool pagamento = r.Header() == QLatin1String("CRT");
            if (passo == 1 && pagamento && r.CNFEnviado()) {
                ++i;
                continue;
            }
            if (r.CNFEnviado() && pagamento)
                CancelarTransacao(r.NSU, r.CodigoAutorizacaoTransacao, r.DataHoraTransacaoLocal, r.ValorTotal,
                                  r.Finalizacao, r.Rede);
            else if (!r.CNFEnviado() && r.Confirmar)
                FinalizarTransacao(r.Rede, r.NSU, r.Finalizacao,
                                   pagamento ? statusDesfazer() : TZUDaTEFStatusTransacao::tefstsSucessoManual);
            // Removed from the copy whatever the outcome, so the loop ends; the index stays
            // because the next item moves into this place.
            copia.ApagarRespostaTEF(i);
            const int j = m_respostas->AcharTransacao(r.Rede, r.NSU, r.Finalizacao);
            // Without a network name the three keys are too weak to identify a response, so the
            // backup file's path is compared instead.
            if (j >= 0 && !r.Rede.trimmed().isEmpty())
                m_respostas->ApagarRespostaTEF(j);
            else
                for (int k = 0; k < m_respostas->Count(); ++k)
                    if (m_respostas->Items(k).ArqBackup() == r.ArqBackup()) {
                        m_respostas->ApagarRespostaTEF(k);
                        // Stops after one removal, as the positions after it have shifted.
                        break;
                    }
        }
    }
    FinalizarVenda();
}

} // namespace kiv::payments::tef
