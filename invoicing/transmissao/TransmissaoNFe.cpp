/*
 * Takes an NF-e already loaded in the component through its transmission and records the outcome.
 * transmitir sets the component up, turns away what must not be sent, writes the key to the
 * invoice's first transmission row and saves the XML, and only then sends. A status, whether from
 * the authority or picked in the sandbox, goes to registra, which reads that row again and closes
 * it as authorised, denied or failed. A send that raises without a status is recorded by
 * transmitir itself.
 */
#include "invoicing/transmissao/TransmissaoNFe.h"

#include "invoicing/transmissao/PosAutorizacao.h"
#include "platform/db/Transaction.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "invoicing/transmissao/AmbienteTransmissao.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "platform/db/Query.h"

#include <QDir>

namespace kiv::invoicing::transmissao {


namespace {

// These codes close the row as denied; a code that is neither one of them nor 100, such as the
// sandbox's 1037, ends as an error that may be retried.
bool denegacao(int codigo) { return codigo == 205 || codigo == 301 || codigo == 302 || codigo == 303; }

} // namespace

// An unknown condition and one whose cobranca holds only blanks both come back empty, so the
// caller cannot tell them apart.
QString cobrancaDaCondicao(platform::db::Connection& conn, int idCondicaoPagamento)
{
    platform::db::Query q(conn, QStringLiteral("select * from condicaopag where codigo= :codigo"));
    q.setParam(QStringLiteral("codigo"), idCondicaoPagamento);
    q.open();
    return q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("cobranca")).asString().trimmed();
}

TransmissaoNFe::TransmissaoNFe(platform::db::Connection& conn, EmissorDFe& emissor, ConfiguracaoNFe config,
                               InteracaoNFe interacao, ServicosNotaSaida servicos, int idUsuario)
    : m_conn(conn), m_emissor(emissor), m_config(std::move(config)), m_ui(std::move(interacao)),
      m_servicos(std::move(servicos)), m_idUsuario(idUsuario)
{
}

// Follows the key of the document loaded at the time of the call: with caminhoDfe "/dfe/" and key
// K it gives "/dfe/nfe/K-nf.xml". transmitir puts the same folder and suffix together on its own
// when it saves, so the two must change together.
QString TransmissaoNFe::arquivoXml()
{
    return m_config.caminhoDfe + QStringLiteral("nfe/") + m_emissor.chave() + QStringLiteral("-nf.xml");
}

DesfechoNFe TransmissaoNFe::transmitir(int idNfSaida, int idCondicaoPagamento)
{
    auto& c = m_emissor.componente().Configuracoes();
    // The NFC-e road leaves the component on model 65; an NF-e must not go to the NFC-e services.
    c.Geral().setModeloDF(fiscal::nfe::TpcnModeloDF::moNFe);
    const QString pastaNFe = m_config.caminhoDfe + QStringLiteral("nfe/");
    c.Arquivos().setPathSalvar(pastaNFe);
    c.Arquivos().PathNFe = pastaNFe;
    // Only an authorised document is written under the authorised file's name.
    c.Arquivos().SalvarApenasNFeProcessadas = true;
    c.WebServices().Ambiente = tipoAmbiente(m_config.ambiente);
    // Kept as a flag because the sandbox replaces only the consultation and the send; the checks,
    // the row and the saved XML are the same as in a real transmission.
    const bool sandbox = m_config.ambiente == QLatin1String("Sandbox");

    RegistroEnvios envios(m_conn);
    // A denied or authorised number is spent: sending it again could only be refused or duplicated.
    if (envios.temDesfecho(idNfSaida)) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Nota já transmitida."));
        return DesfechoNFe::NaoEnviada;
    }
    if (!m_emissor.temDocumento()) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        return DesfechoNFe::NaoEnviada;
    }
    // Only a document without an Id is generated here. A failure returns before the row is looked
    // up, so it leaves no trace in the database.
    if (m_emissor.nota().NFe.infNFe.ID.isEmpty()) {
        try {
            m_emissor.gerar();
        } catch (const fiscal::EZUDaException& e) {
            if (m_ui.mensagem)
                m_ui.mensagem(QStringLiteral("Erro ao transmitir NFe: ") + m_servicos.traduz(e.message()));
            return DesfechoNFe::Erro;
        }
    }
    // A note the authority would refuse, or one not whole, is stopped here: no row, no file, no signature.
    if (const QString recusa = m_emissor.confere(); !recusa.isEmpty()) {
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("NF-e não enviada:\r\n") + recusa);
        return DesfechoNFe::NaoEnviada;
    }
    std::optional<LinhaEnvio> linha = envios.primeira(idNfSaida);
    // Later attempts reuse the first row instead of adding one. The id given by insere is copied
    // back so that the updates below reach the new row.
    if (!linha) {
        LinhaEnvio nova;
        nova.idNfSaida = idNfSaida;
        nova.nnf = m_emissor.nNF();
        nova.id = envios.insere(nova);
        linha = nova;
    }
    // An attempt whose outcome was never heard may have been authorised: ask before sending again.
    const bool tentadaAntes = !linha->chave.isEmpty() && linha->chave == m_emissor.chave();
    // Must come after the comparison above, which would otherwise match for every key that is not
    // empty, and before the send: if the program stops midway, the stored key makes the next
    // attempt consult first.
    linha->chave = m_emissor.chave();
    envios.atualiza(*linha);

    const QString arquivo = arquivoXml();
    // The key becomes a file name, so it is checked before the folder is made and the file
    // written. A failure is only reported; the transmission goes on.
    const bool gravou = fiscal::nfe::ChaveSeguraParaArquivo(m_emissor.chave()) && QDir().mkpath(pastaNFe)
                        && m_emissor.nota().GravarXML(m_emissor.chave() + QStringLiteral("-nf.xml"), pastaNFe);
    if (!gravou && m_ui.mensagem)
        m_ui.mensagem(QStringLiteral("Erro ao salvar xml na pasta"));

    // A cancelled or absent chooser leaves the row with its key but no outcome from this attempt.
    // A choice other than the two named is recorded as 1037, which registra treats as an error.
    if (sandbox) {
        const std::optional<QString> s = m_ui.statusSandbox ? m_ui.statusSandbox() : std::nullopt;
        if (!s)
            return DesfechoNFe::NaoEnviada;
        if (*s == QLatin1String("AUTORIZADA"))
            return registra(idNfSaida, idCondicaoPagamento, 100, {});
        if (*s == QLatin1String("DENEGADA"))
            return registra(idNfSaida, idCondicaoPagamento, 205, QStringLiteral("Nota denegada via sandbox"));
        return registra(idNfSaida, idCondicaoPagamento, 1037, QStringLiteral("Erro forçado via sandbox"));
    }

    try {
        // A consultation answered with 100 is recorded without a second send; if it returns with
        // another status, the document is sent.
        if (tentadaAntes) {
            m_emissor.consultar();
            if (m_emissor.cStat() == 100)
                return registra(idNfSaida, idCondicaoPagamento, 100, m_emissor.xMotivo());
        }
        m_emissor.enviar();
    } catch (const fiscal::EZUDaException& e) {
        // The component raises for every answer but an authorisation: an answer for the document is an outcome.
        if (m_emissor.cStat() != 0)
            return registra(idNfSaida, idCondicaoPagamento, m_emissor.cStat(), m_emissor.xMotivo());
        if (m_ui.mensagem) {
            QString texto = QStringLiteral("Erro ao transmitir NFe: ") + m_servicos.traduz(e.message());
            // Sent but never answered: the user must know nothing is authorised yet and what to do next.
            if (dynamic_cast<const fiscal::DEDOdORoVedozovuzIvazIri*>(&e))
                texto += QStringLiteral("\r\nA nota está em transmissão; nada foi autorizado ainda. Confira a conexão"
                                        " em Extras > Configurações Locais, \"Verificar Sefaz\", e transmita de novo:"
                                        " a nota é consultada antes de ser reenviada.");
            m_ui.mensagem(texto);
        }
        const DataHora agora = dataHoraServidor(m_conn);
        // Here cStat is 0, so the row stores "0" as its code. Its key stays, and transmitting the
        // same document again starts with the consultation.
        linha->xml = m_emissor.xml();
        linha->status = QString::fromUtf8(kStatusErro);
        linha->cstat = QString::number(m_emissor.cStat());
        linha->data = agora.data;
        linha->hora = agora.hora;
        linha->idUsuario = m_idUsuario;
        envios.atualiza(*linha);
        return DesfechoNFe::Erro;
    }
    return registra(idNfSaida, idCondicaoPagamento, m_emissor.cStat(), m_emissor.xMotivo());
}

// Expects the row that transmitir wrote; without one it returns Erro and runs no after-step,
// whatever the code.
DesfechoNFe TransmissaoNFe::registra(int idNfSaida, int idCondicaoPagamento, int codigo, const QString& motivo)
{
    RegistroEnvios envios(m_conn);
    std::optional<LinhaEnvio> linha = envios.primeira(idNfSaida);
    if (!linha)
        return DesfechoNFe::Erro;
    const DataHora agora = dataHoraServidor(m_conn);
    linha->xml = m_emissor.xml();
    linha->data = agora.data;
    linha->hora = agora.hora;
    linha->idUsuario = m_idUsuario;
    if (codigo == 100) {
        linha->nnf = m_emissor.nNF();
        linha->status = QString::fromUtf8(kStatusAutorizada);
        linha->cstat = QStringLiteral("100");
        {
            // The authorisation and its pending after-step go together: a stop before the titles leaves the
            // step to run again.
            std::optional<platform::db::Transaction> t;
            // Inside a caller's transaction none is opened here, and both writes then last only if
            // the caller commits.
            if (!m_conn.inTransaction())
                t.emplace(m_conn);
            envios.atualiza(*linha);
            marcaPosAutorizacao(m_conn, idNfSaida);
            if (t)
                t->commit();
        }
        (void)executaPosAutorizacao(m_conn, idNfSaida, m_ui.finalizaNfeAutorizada,
                                    cobrancaDaCondicao(m_conn, idCondicaoPagamento));
        // Printed whatever the after-step returned, since the note is authorised either way.
        if (m_ui.imprimeDANFE)
            m_ui.imprimeDANFE();
        return DesfechoNFe::Autorizada;
    }
    if (denegacao(codigo)) {
        linha->nnf = m_emissor.nNF();
        linha->status = QString::fromUtf8(kStatusDenegada);
        linha->cstat = QString::number(codigo);
        envios.atualiza(*linha);
        if (m_ui.alerta)
            m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Nota denegada. ") + motivo);
        return DesfechoNFe::Denegada;
    }
    linha->status = QString::fromUtf8(kStatusErro);
    envios.atualiza(*linha);
    if (m_ui.alerta)
        m_ui.alerta(QStringLiteral("Alerta"), QStringLiteral("Erro ao transmitir a nota. ") + motivo);
    return DesfechoNFe::Erro;
}

} // namespace kiv::invoicing::transmissao
