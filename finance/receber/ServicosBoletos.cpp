/*
 * Passes the boleto calls on to one shared finance data module. Configure the bank first, then
 * generate, then print or write the PDF, since output works on the list that generating fills in
 * the module's component.
 */
#include "finance/receber/ServicosBoletos.h"

namespace kiv::finance::receber {

void ServicosBoletos::configuraBoleto(int idBanco) { m_dm.configura_boleto(idBanco); }

void ServicosBoletos::geraBoleto(int idContasReceber, bool semRegistro) { m_dm.gera_boleto(idContasReceber, semRegistro); }

void ServicosBoletos::imprime(bool previa)
{
    m_dm.ZUDaBoletoFCFR1.MostrarPreview = previa;
    m_dm.ZUDaBoleto1.Imprimir();
}

void ServicosBoletos::gravaPDF(const QString& arquivo, bool mostrar)
{
    m_dm.ZUDaBoletoFCFR1.setNomeArquivo(arquivo);
    m_dm.ZUDaBoleto1.GerarPDF();
    if (mostrar) {
        m_dm.ZUDaBoletoFCFR1.MostrarPreview = true;
        m_dm.ZUDaBoleto1.Imprimir();
    }
}

} // namespace kiv::finance::receber
