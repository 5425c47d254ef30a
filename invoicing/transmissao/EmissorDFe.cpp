/*
 * Runs the NF-e component's checks, key queries and certificate change for the transmissions,
 * turning exceptions from the schema check and the key query into returned text or a status.
 */
#include "invoicing/transmissao/EmissorDFe.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/webservices/TNFeWebServices.h"
#include "platform/ini/LocalTextFile.h"

namespace kiv::invoicing::transmissao {

QString EmissorDFe::confere()
{
    fiscal::nfe::TNotasFiscais& notas = m_nfe.NotasFiscais();
    QString erros;
    if (!notas.ValidarRegrasdeNegocios(erros))
        return erros.trimmed();
    try {
        // The text judged is the one the record gives now, as signing will write it.
        notas.GerarNFe();
        notas.Validar();
    } catch (const fiscal::EZUDaException& e) {
        return e.message();
    }
    return {};
}

void EmissorDFe::aguardar(int ms)
{
    if (m_nfe.Aguardar)
        m_nfe.Aguardar(ms);
}

EmissorDFe::Situacao EmissorDFe::consultarChave(const QString& chave)
{
    auto& consulta = m_nfe.WebServices().Consulta;
    // The last answer is cleared first, so a code left by an earlier query is not returned as this
    // key's.
    consulta.cStat = 0;
    consulta.XMotivo.clear();
    try {
        m_nfe.Consultar(chave);
    } catch (const fiscal::EZUDaException& e) {
        // A non-zero code means the authority did answer, so its own text is preferred to the
        // exception's.
        return {consulta.cStat, consulta.cStat ? consulta.XMotivo : e.message()};
    } catch (const std::exception& e) {
        return {0, QString::fromUtf8(e.what())};
    }
    return {consulta.cStat, consulta.XMotivo};
}

void EmissorDFe::aplicaCertificado(const shell::CertificadoComponentes& c)
{
    auto& cert = m_nfe.Configuracoes().Certificados();
    cert.setURLPFX(c.url);
    cert.setArquivoPFX(c.caminho);
    cert.setSenha(platform::encodeLocalText(c.senha));
    cert.setNumeroSerie(c.certificado);
    // Dropped after the settings are written, so the next use has to load the certificate from the
    // new ones.
    m_nfe.SSL().DescarregarCertificado();
}

} // namespace kiv::invoicing::transmissao
