/*
 * Sends an invoice as an NFC-e and records what the authority answered. emite_nfce loads the
 * document into the shared component, then transmite_nfce checks it, writes a row before anything
 * leaves, sends it through envia_nfce, and hands the final status code to registraDesfecho. Two
 * members carry results between these steps: m_escolha holds the operator's last choice after a
 * failure, and m_respondida tells that a failed send was in fact answered. Since the row exists
 * before the send, an interrupted attempt makes the next one ask the authority first.
 */
#include "invoicing/transmissao/TransmissaoNFCe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/EZUDaException.h"
#include "invoicing/transmissao/AmbienteTransmissao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::invoicing::transmissao {

using fiscal::nfe::TpcnModeloDF;

// The cast needs the exception by reference, as here; a copy taken as std::exception would lose
// the derived message. Other exceptions have their what() read as UTF-8.
QString mensagemDe(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const fiscal::EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

TransmissaoNFCe::TransmissaoNFCe(platform::db::Connection& conn, EmissorDFe& emissor, ConfiguracaoNFCe config,
                                 InteracaoNFCe interacao, ServicosNotaSaida servicos, int idUsuario)
    : m_conn(conn), m_emissor(emissor), m_config(std::move(config)), m_ui(std::move(interacao)),
      m_servicos(std::move(servicos)), m_idUsuario(idUsuario)
{
}

// True means that sending is over, not that the invoice was authorised; the caller must still look
// at cStat. False means no answer was obtained, and m_escolha then says what the operator wants.
// Exceptions of other types pass through to transmite_nfce.
bool TransmissaoNFCe::envia_nfce()
{
    // Cleared on each attempt, so that an answer to an earlier send is not taken for an answer to
    // this one.
    m_respondida = false;
    try {
        m_emissor.gerar();
        if (m_config.ambiente != QLatin1String("Sandbox"))
            m_emissor.enviar();
        return true;
    } catch (const fiscal::EZUDaException& e) {
        // The component raises for every answer but an authorisation; a document that carries the authority's
        // status was answered, and that answer is recorded as the outcome rather than retried.
        if (m_emissor.temDocumento() && m_emissor.cStat() != 0) {
            m_respondida = true;
            return true;
        }
        // With no dialog wired the choice is empty, which matches neither retry nor ticket, so the
        // callers stop instead of looping.
        m_escolha = m_ui.erroTransmissao ? m_ui.erroTransmissao(m_servicos.traduz(e.message())) : QString();
        return false;
    }
}

void TransmissaoNFCe::preparaComponente()
{
    auto& c = m_emissor.componente().Configuracoes();
    c.WebServices().Ambiente = tipoAmbiente(m_config.ambiente);
    // The operator is asked only when there is more than one certificate; closing the choice
    // without picking leaves the component's current one in place.
    if (m_ui.quantidadeCertificados && m_ui.quantidadeCertificados() > 1 && m_ui.escolheCertificado)
        if (const auto escolhido = m_ui.escolheCertificado())
            m_emissor.aplicaCertificado(*escolhido);
    c.Geral().setModeloDF(TpcnModeloDF::moNFCe);
    // The folder is joined without a separator, so caminhoDfe must end in "/": "dfe/" gives
    // "dfe/nfce/temp/".
    const QString temp = m_config.caminhoDfe + QStringLiteral("nfce/temp/");
    c.Arquivos().PathEvento = temp;
    c.Arquivos().setPathSalvar(temp);
    c.Arquivos().PathNFe = m_config.caminhoDfe + QStringLiteral("nfce/");
    // The authorised file's name is for an authorised document only; an unanswered one is kept apart.
    c.Arquivos().SalvarApenasNFeProcessadas = true;
}

// Gives an empty name when the key is not fit for a file name, and callers must test for that.
// registraDesfecho uses this one name both to write the file and to delete it.
QString TransmissaoNFCe::arquivoNaoAutorizada()
{
    const QString chave = m_emissor.chave();
    if (!fiscal::nfe::ChaveSeguraParaArquivo(chave))
        return {};
    return m_config.caminhoDfe + QStringLiteral("nfce/") + chave + QStringLiteral("-nao-autorizada.xml");
}

bool TransmissaoNFCe::autorizadaNaSefaz()
{
    // The query refreshes the component's status, which is why cStat is read after it. If it
    // throws, transmite_nfce ends with an alert and nothing is sent on an unknown state.
    m_emissor.consultar();
    return m_emissor.cStat() == 100;
}

void TransmissaoNFCe::emite_nfce(int idNfSaida, int numPedido)
{
    bool carregada = false;
    try {
        carregada = m_servicos.carregaNfeNfSaida && m_servicos.carregaNfeNfSaida(idNfSaida);
    } catch (const std::exception& e) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), mensagemDe(e));
        return;
    }
    // A loader that is not wired, or that returns false, ends here without a message; only an
    // exception is shown.
    if (carregada)
        transmite_nfce(idNfSaida, numPedido);
}

void TransmissaoNFCe::transmite_nfce(int idNfSaida, int numPedido)
{
    try {
        preparaComponente();
        if (m_ui.dica)
            m_ui.dica(QStringLiteral("Transmitindo a NFCe"));
        if (!m_emissor.temDocumento())
            throw fiscal::nfe::EZUDaNFeException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        // Without the state's consumer addresses the receipt cannot be signed: said as the settings say it, not as
        // the component's failure.
        const auto& ide = m_emissor.nota().NFe.Ide;
        const QString aviso =
            shell::avisoEnderecosNFCe(m_emissor.componente(), fiscal::CodigoUFToSigla(ide.cUF), ide.tpAmb);
        if (!aviso.isEmpty()) {
            if (m_ui.alerta)
                m_ui.alerta(QStringLiteral("Alerta"), aviso);
            return;
        }
        // Has to come before inserePreEnvio, which stores the key the component holds.
        if (m_emissor.nota().NFe.infNFe.ID.isEmpty())
            m_emissor.gerar();

        RegistroEnvios envios(m_conn);
        // A denied or authorised number is spent: it is never sent again.
        if (envios.temDesfecho(idNfSaida)) {
            if (m_ui.alerta)
                m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Nota já transmitida."));
            return;
        }
        // A note the authority would refuse, or one not whole, gets no row and is neither saved nor signed: the
        // operator sees why, and may look again or fall back to the sale's ticket.
        for (QString recusa = m_emissor.confere(); !recusa.isEmpty(); recusa = m_emissor.confere()) {
            // "continue" runs the loop's last expression, so the note is checked afresh on each
            // retry and the loop ends once confere returns no refusal.
            m_escolha = m_ui.erroTransmissao ? m_ui.erroTransmissao(recusa) : QString();
            if (m_escolha == QLatin1String(kTentarNovamente))
                continue;
            if (m_escolha == QLatin1String(kImprimirTicket) && m_ui.imprimeComprovanteVenda)
                m_ui.imprimeComprovanteVenda(numPedido);
            return;
        }
        // Having a row is enough, even one that only reserves the number; it then takes the place
        // of the pre-send row, and the authority is asked before the first send.
        const bool jaTransmitida = envios.primeira(idNfSaida).has_value();
        if (!jaTransmitida)
            envios.inserePreEnvio(idNfSaida, m_emissor.chave(), m_emissor.nNF());

        if (m_config.ambiente == QLatin1String("Sandbox")) {
            // If no status is chosen, the pre-send row stays as it is and no outcome is added.
            const std::optional<QString> status = m_ui.statusSandbox ? m_ui.statusSandbox() : std::nullopt;
            if (!status)
                return;
            const int cStat = *status == QLatin1String("AUTORIZADA") ? 100
                              : *status == QLatin1String("DENEGADA") ? 205
                                                                     : 1037;
            registraDesfecho(idNfSaida, cStat);
            return;
        }

        // A number with a row may already be authorised: it is never sent twice.
        bool autorizada = jaTransmitida && autorizadaNaSefaz();
        // Leaves in three ways: the authority already has the note as authorised, a send came to
        // an end, or the operator gave up, which returns and leaves the row as an attempt without
        // outcome.
        while (!autorizada) {
            if (envia_nfce())
                break;
            if (m_escolha == QLatin1String(kTentarNovamente)) {
                // A send that failed here may still have arrived, for example when only the reply
                // was lost. Asking first avoids sending an authorised note a second time.
                autorizada = autorizadaNaSefaz();
                continue;
            }
            if (m_escolha == QLatin1String(kImprimirTicket) && m_ui.imprimeComprovanteVenda)
                m_ui.imprimeComprovanteVenda(numPedido);
            return;
        }
        // Status 0 means that the send ended without a code, so the authority is asked again after
        // each wait, at most kMaxConsultas times. If it is still 0 then, registraDesfecho adds an
        // "ERRO" row with cstat "0".
        for (int consultas = 0; !autorizada && !m_respondida && m_emissor.cStat() == 0 && consultas < kMaxConsultas;
             ++consultas) {
            m_emissor.aguardar(kEsperaConsulta);
            m_emissor.consultar();
        }
        registraDesfecho(idNfSaida, m_emissor.cStat());
    } catch (const std::exception& e) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), mensagemDe(e));
    }
}

// Code 100 rewrites the invoice's first row; any other code adds a new row and leaves the first
// alone. So after a failure and a successful retry the first row is "AUTORIZADA" and the second
// "ERRO", and documento() gives Autorizado whatever their order.
void TransmissaoNFCe::registraDesfecho(int idNfSaida, int cStat)
{
    RegistroEnvios envios(m_conn);
    const DataHora agora = dataHoraServidor(m_conn);
    if (cStat == 100) {
        // The row is read before it is changed because atualiza writes all its columns; this way
        // obs survives.
        std::optional<LinhaEnvio> l = envios.primeira(idNfSaida);
        if (!l)
            return;
        l->nnf = m_emissor.nNF();
        l->chave = m_emissor.chave();
        l->xml = m_emissor.xml();
        l->status = QString::fromUtf8(kStatusAutorizada);
        l->cstat = QStringLiteral("100");
        l->data = agora.data;
        l->hora = agora.hora;
        l->idUsuario = m_idUsuario;
        envios.atualiza(*l);
        // The copy kept from an earlier unanswered attempt is of no use once the note is
        // authorised. A missing file is no error, as the result of remove is ignored.
        if (const QString antes = arquivoNaoAutorizada(); !antes.isEmpty())
            QFile::remove(antes);
        // Printing comes after the row is updated, so a printer error reaches the operator as an
        // alert without skipping the record of the authorisation.
        if (m_config.caixaImprime == QLatin1String("SIM") && m_ui.imprimeDANFCe) {
            ImpressaoDANFCe imp;
            imp.modelo = m_config.pastaPrograma
                         + (m_config.tamanhoPapel == QLatin1String("A4") ? QStringLiteral("dfe/DANFeNFCeA4.fr3")
                                                                          : QStringLiteral("dfe/DANFeNFCe.fr3"));
            imp.pastaPDF = m_config.caminhoDfe + QStringLiteral("nfce/");
            imp.preview = m_config.preview == QLatin1String("Sim");
            imp.impressora = m_config.impressora;
            m_ui.imprimeDANFCe(imp);
        }
        return;
    }
    // The signed document the authority may still hold, for "2° Via" to find by its number.
    if (const QString arquivo = arquivoNaoAutorizada(); !arquivo.isEmpty() && !m_emissor.xml().isEmpty()
                                                         && QDir().mkpath(QFileInfo(arquivo).absolutePath())) {
        // Truncating replaces the copy of an earlier attempt with the same key. A file that cannot
        // be opened is passed over, and the row below is still written.
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(m_emissor.xml().toUtf8());
    }
    // Key and xml are left blank and stored as NULL; the signed text of a failed attempt is in the
    // file, not in this row.
    LinhaEnvio f;
    f.idNfSaida = idNfSaida;
    f.nnf = m_emissor.nNF();
    f.cstat = QString::number(cStat);
    f.status = QString::fromUtf8(kStatusErro);
    f.data = agora.data;
    f.hora = agora.hora;
    f.idUsuario = m_idUsuario;
    envios.insere(f);
}

} // namespace kiv::invoicing::transmissao
