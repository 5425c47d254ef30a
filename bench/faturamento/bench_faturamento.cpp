// The invoicing step as the program runs it, from a sales order to a signed NF-e: the invoice built from the
// order (gera_nf_saida_pedido), its instalments, the document loaded and numbered, then signed through the
// program's path (NotaFiscal::Assinar); for orders of 50 and of 500 items over products of many tax rules.
// Prints the statements one step sends (counted on the wire) and the time of each part; then, in turn in one
// loop, the signing of the same note again (record -> signed XML, as the step runs it), the writer alone on the
// same record and one bare RSA signature of a digest with the same key, so that the three are timed alike.
// Goals: at most 60 statements for 50 items and for 500 alike; record -> signed XML at most the writer plus 1.3
// bare signatures (what signing adds to writing: the canonical form, the digests, one RSA signature).
#include "bench/BenchCertificate.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "invoicing/CarregaNfe.h"
#include "invoicing/GeraNfSaida.h"
#include "invoicing/NumeracaoNf.h"
#include "platform/crypto/Digest.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "shell/testing/BancoTeste.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace kiv;
using namespace kiv::invoicing;

namespace {

constexpr int kRodadas = 9;
constexpr int kProdutos = 40;   // products of the catalogue, each with its own rule

class Avisos final : public AvisosFaturamento {
public:
    void alerta(const QString& t, const QString& m) override { vistos << t + QStringLiteral(": ") + m; }
    void mensagem(const QString& t) override { vistos << t; }
    QStringList vistos;
};

void semeia(shell::testing::BancoTeste& b, const std::vector<int>& tamanhos)
{
    b.sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep, id_uf_ibge,"
          " id_municipio_ibge, regime_icms, regime_fed, telefone1, frete_compoe_nf, destaca_ipi_nota, nfe_inicial, nfce_inicial)"
          " values ('EMPRESA TESTE LTDA', 'EMPRESA TESTE', '11222333000181', '111111110110', 'RUA DAS FLORES', '100', 'CENTRO',"
          " 'SAO PAULO', 'SP', '01001000', '35', '3550308', '3', 'NORMAL', '1133334444', 'SIM', 'SIM', 0, 0);"
          "insert into usuarios (idusuario, nome) values (1, 'ANA');"
          "insert into marca (codigo, marca) values (1, 'ACME');"
          "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
          "insert into codsituacaotrib (codigo, descricao, icms, st) values ('00', 'TRIBUTADA', 'SIM', 'NAO'),"
          " ('10', 'COM ST', 'SIM', 'SIM'), ('20', 'REDUCAO', 'SIM', 'NAO'), ('40', 'ISENTA', 'NAO', 'NAO'),"
          " ('60', 'ST ANTERIOR', 'NAO', 'NAO');"
          "insert into icminterno (codigo, descricao, aliquota) values (1, 'INTERNA 18', 18), (2, 'INTERNA 12', 12),"
          " (3, 'INTERNA 25', 25);"
          "insert into reducao (codigo, descricao, rd_sai_no_estado, rd_sai_fr_estado) values (1, 'RED', 33.33, 20);"
          "insert into classificacao_fiscal (codigo, classificacao, descricao, cest, saida_cst_ipi, saida_aliq_ipi,"
          " saida_cst_pis, saida_aliq_pis, saida_cst_cofins, saida_aliq_cofins, imposto_federal, imposto_estadual,"
          " imposto_municipal, imposto_importado)"
          " select g, (87083000 + g)::text, 'CLASSE ' || g, '0100100', case when g % 3 = 0 then '50' else '53' end,"
          "  case when g % 3 = 0 then 5 else 0 end, '01', 1.65, '01', 7.6, 13.45, 18, 0, g % 2"
          " from generate_series(1, 10) g;"
          "insert into icmexterno (uforigem, ufdestino, substtributario, aliquota_interna) values ('SP', 'SP', 'SIM', 18);"
          "insert into icmexterno_origem (uforigem, ufdestino, origem, aliquota) values ('SP', 'SP', '0', 18),"
          " ('SP', 'SP', '1', 18);"
          "insert into movimentoestoque (codigo, descricao, tributaicm, tributaipi, trib_piscofins, trib_icms_subs_trib)"
          " values ('5102', 'VENDA DE MERCADORIA', 'SIM', 'SIM', 'SIM', 'NORMAL'),"
          " ('5405', 'VENDA COM ST', 'NAO', 'NAO', 'SIM', 'NORMAL');"
          "insert into vendedores (codigo, nome) values (3, 'JOAO');"
          "insert into clientes (id_cliente, nome, tipo_cliente, cgc, endereco, numero, bairro, cidade, uf, cep,"
          " codigo_municipio_ibge, consumidor_final, dest_desc_nfe, subs_tributario, optante_simples, indicador_ie,"
          " inscricao, ativo) values (5, 'COMERCIO CLIENTE SA', 'JURIDICA', '99888777000100', 'AVENIDA BRASIL', '2000',"
          " 'JARDIM', 'CAMPINAS', 'SP', '13010000', '3509502', 'NAO', 'SIM', 'SIM', 'NAO', 'CONTRIBUINTE', '123456789012',"
          " 'SIM');"
          "insert into condicaopag (codigo, descricao, parcelas, percprimparc, diasprimparc, diasdemaisparc, ativo) values"
          " (4, '2X', 2, 50, 30, 30, 'SIM');"
          "insert into modalidadepag (codigo, descricao, ativo) values (2, 'A PRAZO', 'SIM');");
    b.sql(QStringLiteral(
              "insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm,"
              " unidade_saida, gera_nf, tabela_red_base_calc)"
              " select p, 'P' || p, 'PECA DE REPOSICAO ' || p, (87083000 + 1 + p % 10)::text,"
              "  (array['00','10','20','40','60'])[1 + p % 5], 1 + p % 3, 1, 'SIM', case when p % 5 = 2 then 1 end"
              " from generate_series(1, %1) p;"
              "insert into estoque (codigo, codigo_marca, origem, tipo_produto, tributa_ipi, situ_trib_especial)"
              " select id_produto, 1, (id_produto % 2)::text, 'REVENDA', case when id_produto % 4 = 0 then 'SIM' else 'NAO' end,"
              "  'NAO' from produtos;"
              "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras)"
              " select id_produto, 1, '789' || lpad(id_produto::text, 10, '0') from produtos where id_produto % 2 = 0;"
              "insert into nf_entrada (id_nf_entrada, data_emissao, status) values (1, '2026-01-10', 'FECHADA');"
              "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, cfop, qtrib, vbcst, picmsst)"
              " select 1, id_produto, 1, '5405', 10, 150, 18 from produtos where id_produto % 5 in (0, 4);")
              .arg(kProdutos)
              .toUtf8()
              .constData());
    // kRodadas + 1 orders of each size, each with the screen's NF-e header
    int pedido = 1000;
    for (int tamanho : tamanhos) {
        for (int r = 0; r <= kRodadas; ++r, ++pedido) {
            b.sql(QStringLiteral(
                      "insert into pedidos (num_pedido, codigo_cliente, codigo_cond_pag, codigo_vendedor, valor_frete, perc_desconto)"
                      " values (%1, 5, 4, 3, 0, 0);"
                      "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida,"
                      " preco, preco_original)"
                      " select %1, i, 1 + i %% %3, 1, 1 + i %% 4, 0, 10 + (i %% 97) * 1.37, 10 + (i %% 97) * 1.37"
                      " from generate_series(1, %2) i;"
                      "insert into nf_saida (num_pedido, modelo, natop, finnfe, tipo_faturamento, id_condicao_pagamento,"
                      " id_modalidade_pagamento, modfrete, vfrete, vseg, voutro, data_duplicata, indpres, serie)"
                      " values (%1, '55', '5102', 'NORMAL', 'CLIENTE', 4, 2, 'Frete por conta do remetente', 15.5, 0, 0,"
                      " '2026-03-01', 'Operação presencial', '001');")
                      .arg(pedido)
                      .arg(tamanho)
                      .arg(kProdutos)
                      .replace(QLatin1String("%%"), QLatin1String("%"))
                      .toUtf8()
                      .constData());
        }
    }
    b.sql("analyze");
}

// Statements the connection sent while `f` ran, read from libpq's trace of the protocol: each simple query and
// each extended-protocol statement (its Sync) is one.
template <typename F>
int comandos(PGconn* conn, F&& f)
{
    char* texto = nullptr;
    size_t tamanho = 0;
    FILE* trace = open_memstream(&texto, &tamanho);
    PQtrace(conn, trace);
    PQsetTraceFlags(conn, PQTRACE_SUPPRESS_TIMESTAMPS);
    f();
    PQuntrace(conn);
    std::fclose(trace);
    int n = 0;
    for (const QByteArray& linha : QByteArray(texto, qsizetype(tamanho)).split('\n'))
        if (linha.startsWith("F\t") && (linha.contains("\tQuery\t") || linha.endsWith("\tSync")))
            ++n;
    std::free(texto);
    return n;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double ms(qint64 ns) { return static_cast<double>(ns) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    platform::db::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    const std::vector<int> tamanhos = {50, 500};
    shell::testing::BancoTeste banco(QStringLiteral("bench_faturamento"));
    semeia(banco, tamanhos);
    auto conn = shell::testing::conexaoTeste(banco.db);
    QTemporaryDir pasta;

    fiscal::nfe::TZUDaNFe componente;
    auto& c = componente.Configuracoes();
    c.Geral().setSSLLib(fiscal::TSSLLib::libOpenSSL);
    c.Certificados().setDadosPFX(bench::benchCertificate().pfx("bench"));
    c.Certificados().setSenha("bench");
    c.Arquivos().Salvar = false;
    c.Arquivos().PathNFe = pasta.path();
    c.Arquivos().setPathSalvar(pasta.path());
    ConfiguracaoFaturamento cfg;
    cfg.caminhoDfe = pasta.path() + QLatin1Char('/');

    std::printf("invoicing step, order -> signed NF-e (build, instalments, load and number, sign), %d rounds each\n",
                kRodadas - 1);
    std::printf("%6s %11s %9s %9s %9s %9s | %9s %9s %9s %17s\n", "items", "statements", "step ms", "build ms",
                "load ms", "sign ms", "sign", "writer", "bare RSA", "(sign-writer)/RSA");
    const QByteArray digestoNu = platform::crypto::digest(platform::crypto::DigestAlgorithm::Sha1, "SignedInfo");
    const auto& chave = bench::benchCertificate().key;
    for (int i = 0; i < 5; ++i)
        (void)chave.signDigest(platform::crypto::DigestAlgorithm::Sha1, digestoNu);
    int pedido = 1000;
    for (int tamanho : tamanhos) {
        std::vector<double> passo, gera, carrega, assina, assinaNaVez, escritor, nua, razao;
        int enviados = 0;
        for (int r = 0; r <= kRodadas; ++r, ++pedido) {
            Avisos avisos;
            PedidoFaturamento p;
            p.pedidos = {QString::number(pedido)};
            p.tipo = QStringLiteral("NFE");
            p.tipoFaturamento = QStringLiteral("CLIENTE");
            p.documento = QStringLiteral("99888777000100");
            p.idUsuario = 1;
            p.hoje = QDate(2026, 3, 1);
            componente.NotasFiscais().Clear();
            QElapsedTimer t;
            qint64 t1 = 0, t2 = 0, t3 = 0, t4 = 0;
            const auto etapa = [&] {
                t.start();
                const int id = gera_nf_saida_pedido(*conn, p, cfg, EntradasTela {}, avisos);
                if (id == 0)
                    throw std::runtime_error(avisos.vistos.join(QLatin1Char('|')).toStdString());
                gera_faturas_nf_saida(*conn, id);
                t1 = t.nsecsElapsed();
                if (!carregaNfeNoComponente(*conn, id, cfg, componente, avisos).carregada)
                    throw std::runtime_error(avisos.vistos.join(QLatin1Char('|')).toStdString());
                t2 = t.nsecsElapsed();
                componente.NotasFiscais().Items(0).Assinar();
                t3 = t.nsecsElapsed();
            };
            try {
                // the first order warms up (the first invoice of a database also starts the counter of its series),
                // the second counts the statements; their times are not taken
                if (r == 0) {
                    etapa();
                    continue;
                }
                if (r == 1) {
                    enviados = comandos(conn->native(), etapa);
                    continue;
                }
                etapa();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "invoicing failed: %s\n", e.what());
                return 1;
            }
            // the writer alone on the same record, right after
            fiscal::nfe::NotaFiscal& nota = componente.NotasFiscais().Items(0);
            const QString assinado = nota.XMLAssinado();
            fiscal::nfe::TNFe registro = nota.NFe;
            registro.signature = {};
            fiscal::nfe::TNFeXmlWriter w(registro);
            w.TimeZoneConf.Assign(c.WebServices().TimeZoneConf);
            // each the median of a few, the single timings being short; the note signed again from its record as
            // the step signed it (the step's own signing above runs once, after the database work, where the
            // baselines' would run warm)
            std::vector<double> assinaturas, escritas, nuas;
            for (int k = 0; k < 5; ++k) {
                QElapsedTimer e;
                nota.NFe.signature = {};
                e.start();
                nota.Assinar();
                assinaturas.push_back(double(e.nsecsElapsed()));
                e.start();
                w.GerarXml();
                escritas.push_back(double(e.nsecsElapsed()));
                e.start();
                (void)chave.signDigest(platform::crypto::DigestAlgorithm::Sha1, digestoNu);
                nuas.push_back(double(e.nsecsElapsed()));
            }
            if (nota.XMLAssinado() != assinado) {
                std::fprintf(stderr, "the note signed again differs from the step's\n");
                return 1;
            }
            const double t6 = mediana(assinaturas);
            t4 = qint64(mediana(escritas));
            const double t5 = mediana(nuas);
            passo.push_back(ms(t3));
            gera.push_back(ms(t1));
            carrega.push_back(ms(t2 - t1));
            assina.push_back(ms(t3 - t2));
            assinaNaVez.push_back(t6 / 1e6);
            escritor.push_back(ms(t4));
            nua.push_back(t5 / 1e6);
            razao.push_back((t6 - static_cast<double>(t4)) / t5);
        }
        std::printf("%6d %11d %9.2f %9.2f %9.2f %9.2f | %9.2f %9.2f %9.2f %9.2f (%s)\n", tamanho, enviados,
                    mediana(passo), mediana(gera), mediana(carrega), mediana(assina), mediana(assinaNaVez),
                    mediana(escritor), mediana(nua), mediana(razao), mediana(razao) <= 1.3 ? "met" : "NOT met");
    }
    std::printf("(goals: at most 60 statements at 50 and at 500 items; sign (record -> signed XML, timed in turn with "
                "the writer and the bare signature) at most the writer plus 1.3 bare RSA signatures of the same key)\n");
    return 0;
}
