// Offscreen pictures of the NFS-e screen for the documentation: nfse_screens <folder>
#include "app/tests/ProgramaTeste.h"
#include "invoicing/nfse/ui/TfrmNFSe.h"
#include "shell/ui/testing/Retrato.h"

#include <QApplication>
#include <QTabWidget>

using namespace kiv;
using namespace kiv::shell::ui::testing;

int main(int argc, char** argv)
{
    // Comes before the QApplication, whose constructor settles the platform the widgets are drawn
    // on.
    usaOffscreen();
    QApplication app(argc, argv);
    const QDir pasta = pastaDestino(argc, argv);
    programa::testing::ProgramaTeste p(QStringLiteral("grab_nfse"), [](shell::testing::BancoTeste& b) {
        // The sums agree with each other, so the picture shows a believable invoice: 80,00 +
        // 1.250,50 gives 1330.50, and on that 1.5% is 19.96, 0.65% is 8.65, 3% is 39.92, 1% is
        // 13.31 and the 2% `aliquota` is 26.61. The second invoice follows the same rates on 180,
        // for example 2.70 and 3.60. Change a total and its taxes together. The lookup rows carry
        // explicit ids of 1, which both invoices refer to.
        b.sql("insert into empresa (razaosocial, cnpj, uf, nfse_inicial, provedor_nfse) values"
              " ('OFICINA TESTE LTDA', '11222333000181', 'RS', 100, 'PROPADRAONACIONAL');"
              "insert into trib_nfse (id_trib_nfse, nome, irpj, csll, pis, cofins, issqn, inss) values (1, 'LUCRO PRESUMIDO', 1.5, 1, 0.65, 3, 2, 0);"
              "insert into codigo_trib_mun (id_codigo_trib_mun, codigo, descricao, codigo_nacional) values (1, '001', 'MANUTENCAO DE VEICULOS', '140101');"
              "insert into item_lista_servico (id_lista_item_servico, codigo, descricao) values (1, '14.01', 'LUBRIFICACAO, LIMPEZA E REVISAO');"
              "insert into nbs (codigo, descricao) values ('120011000', 'SERVICOS DE MANUTENCAO DE VEICULOS');"
              "insert into cclasstribs (cclasstrib, descricao) values ('000001', 'TRIBUTACAO INTEGRAL');"
              "insert into nf_servico (id_os, descricao, id_codigo_trib_mun, id_item_lista_servico, natureza_operacao, total_servicos,"
              " deducoes, desconto_cond, desconto_incond, inss, ir, pis, cofins, csll, ppis, pcofins, pcsll, pinss, pir, issqn, aliquota,"
              " status, rps, numero, chave, data_emissao, cliente_nome, cliente_identificacao, cliente_documento, cliente_endereco,"
              " cliente_numero, cliente_bairro, cliente_cep, cliente_cidade, cliente_uf, cliente_cod_mun_ibge, incentivador,"
              " id_trib_nfse, ref_nbs, ref_cclasstrib) values"
              " (125, 'GOL 1.0 - Placa: ABC1D23 - KM: 45000' || chr(13) || chr(10) || 'Nº OS: 125' || chr(13) || chr(10) ||"
              " 'ALINHAMENTO R$ 80,00' || chr(13) || chr(10) || 'REVISAO DO MOTOR R$ 1.250,50', 1, 1, 'Tributação no município',"
              " 1330.50, 0, 0, 0, 0, 19.96, 8.65, 39.92, 13.31, 0.65, 3, 1, 0, 1.5, 26.61, 2, 'AUTORIZADA', 101, '101',"
              " '43149022211222333000181000000000010126120123456789', date '2026-12-21', 'MARIA DA SILVA', 'CPF', '12345678909',"
              " 'RUA DOS ANDRADAS', '100', 'CENTRO HISTORICO', '90020000', 'PORTO ALEGRE', 'RS', '4314902', 'NAO', 1,"
              " '120011000', '000001'),"
              " (126, 'TROCA DE OLEO', 1, 1, 'Tributação no município', 180, 0, 0, 0, 0, 2.70, 1.17, 5.40, 1.80, 0.65, 3, 1, 0, 1.5,"
              " 3.60, 2, 'NAO TRANSMITIDA', null, null, null, null, 'JOAO PEREIRA', 'CPF', '52998224725', 'AV IPIRANGA', '2000',"
              " 'AZENHA', '90160093', 'PORTO ALEGRE', 'RS', '4314902', 'NAO', 1, '120011000', '000001')");
    });
    auto& janelas = p.janelas;

    auto* nfse = dynamic_cast<invoicing::nfse::ui::TfrmNFSe*>(janelas.instancia(QStringLiteral("TfrmNFSe")));
    // A fixed size keeps the two pictures equal from one run to the next, whatever size the window
    // would take by itself.
    nfse->resize(980, 720);
    nfse->show();
    gravaComBarra(*nfse, pasta.filePath(QStringLiteral("nfse.png")), "nfse.png");
    // The list page shows one invoice of each state, AUTORIZADA with its number and key, and NAO
    // TRANSMITIDA with nulls in those columns.
    nfse->pgcPrincipal->setCurrentWidget(nfse->tsGrade);
    gravaComBarra(*nfse, pasta.filePath(QStringLiteral("nfse-grade.png")), "nfse-grade.png");
    nfse->close();
    // Errors the windows did not handle fail the run, as a picture of a broken window would mislead.
    for (const QString& e : p.erros)
        qWarning("%s", qPrintable(e));
    // The status is decided after both pictures are saved, so a failed run can leave files in the
    // folder; they count only when the status is 0.
    return p.erros.isEmpty() ? 0 : 1;
}
