#include "invoicing/transmissao/EmissorDFe.h"

#include "platform/ini/LocalTextFile.h"

namespace kiv::invoicing::transmissao {

void EmissorDFe::aguardar(int ms)
{
    if (m_nfe.Aguardar)
        m_nfe.Aguardar(ms);
}

void EmissorDFe::aplicaCertificado(const shell::CertificadoComponentes& c)
{
    auto& cert = m_nfe.Configuracoes().Certificados();
    cert.setURLPFX(c.url);
    cert.setArquivoPFX(c.caminho);
    cert.setSenha(platform::encodeLocalText(c.senha));
    cert.setNumeroSerie(c.certificado);
    m_nfe.SSL().DescarregarCertificado();
}

} // namespace kiv::invoicing::transmissao
