// Issuing manifests from the database rows against a local authoriser: the rows written to mdfe_envios, the
// document that went, the refusals, the DAMDFE prints and the numbering across workstations.
#include "fiscal/mdfe/document/tests/MDFeFixtures.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TMDFeWebServices.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "fiscal/nfe/testing/FakeSefazMDFe.h"
#include "invoicing/mdfe/EmissaoMdfe.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "shell/testing/BancoTeste.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace kiv::fiscal;
using namespace kiv::fiscal::mdfe;
using namespace kiv::invoicing::mdfe;
using namespace kiv::fiscal::mdfe::testing;
using kiv::fiscal::nfe::testing::FakeSefazMDFe;
using kiv::platform::db::Connection;
using kiv::shell::testing::BancoTeste;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class ImpressoraContada : public MDFeImpressoraDAMDFe {
public:
    TZUDaMDFe* componente = nullptr;
    QStringList impressos;
    TZUDaMDFe* ZUDaMDFe() const override { return componente; }
    void SetZUDaMDFe(TZUDaMDFe* v) override
    {
        TZUDaMDFe* antigo = componente;
        componente = v;
        if (antigo && antigo->DAMDFE() == this)
            antigo->SetDAMDFE(nullptr);
        if (v && v->DAMDFE() != this)
            v->SetDAMDFE(this);
    }
    void ImprimirDAMDFe(const TMDFe* m) override { impressos << (m ? m->infMDFe.Id : QStringLiteral("todos")); }
    void ImprimirDAMDFePDF(const TMDFe*) override {}
    void ImprimirDAMDFePDF(QIODevice&, const TMDFe*) override {}
    void ImprimirEVENTO(const TMDFe*) override {}
    void ImprimirEVENTOPDF(const TMDFe*) override {}
    void ImprimirEVENTOPDF(QIODevice&, const TMDFe*) override {}
    QString PastaPDF() const override { return {}; }
    QString ArquivoPDF() const override { return {}; }
};

struct Envio {
    QString numero, status, chave, usuario, temXml;
};

class EmissaoMdfeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        b = std::make_unique<BancoTeste>(QStringLiteral("mdfe"));
        b->sql("insert into empresa (razaosocial, fantasia, cnpj, inscest, endereco, numero, bairro, cidade, uf, cep,"
               " id_uf_ibge, id_municipio_ibge, mdfe_inicial)"
               " values ('EMPRESA TESTE LTDA', 'EMPRESA TESTE', '11222333000181', '0960123456', 'RUA DOS ANDRADAS', '100',"
               " 'CENTRO HISTORICO', 'Porto Alegre', 'RS', '90020000', '43', '4314902', 20);"
               "insert into usuarios (idusuario, nome) values (7, 'ANA');"
               // A tare and capacity over 9,999 kg.
               "insert into mdfe_veiculos (placa, renavan, tara, capkg, capm3, tprod, tpcar, uf)"
               " values ('ABC1D23', '12345678901', 25000, 120000, 90, '01', '02', 'RS');"
               "insert into mdfe_condutores (nome, cpf) values ('JOAO DA SILVA', '52998224725');");
        conn = kiv::shell::testing::conexaoTeste(b->db);
        sefaz.configurar(mdfe);
        TConfiguracoesMDFe& c = mdfe.Configuracoes();
        c.WebServices().setUF(QStringLiteral("RS"));
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        c.WebServices().TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
        c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("logs")));
        c.Arquivos().PathMDFe = pasta.filePath(QStringLiteral("mdfe"));
        c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("eventos"));
        c.Arquivos().setPathSchemas(PastaEsquemasMDFe());
        c.Arquivos().Salvar = true;
        c.Geral().Salvar = false;
        impressora.SetZUDaMDFe(&mdfe);
        emissao = std::make_unique<EmissaoMdfe>(*conn, mdfe, 7);
    }

    // A manifest RS to SP through SC and PR with two keys unloaded in Sao Paulo and one in Campinas.
    int manifesto(bool comChaves = true)
    {
        const int id = conn->selectValue(QStringLiteral("insert into mdfe (ufini, uffim, id_mdfe_veiculo, id_mdfe_condutor)"
                                                        " values ('RS', 'SP', 1, 1) returning id_mdfe"))
                           .toInt();
        const kiv::platform::db::Params p {{QStringLiteral("id"), id}};
        conn->execSql(QStringLiteral("insert into mdfe_percurso (id_mdfe, uf) values (:id, 'SC'), (:id, 'PR')"), p);
        if (comChaves)
            conn->execSql(QStringLiteral(
                              "insert into mdfe_nfe (id_mdfe, chave, cod_mun_ibge, municipio, qcarga, vcarga) values"
                              " (:id, '") + QLatin1String(kChaveNFe1) + QStringLiteral("', 3550308, 'Sao Paulo', 1000.5, 10000.25),"
                              " (:id, '") + QLatin1String(kChaveNFe3) + QStringLiteral("', 3509502, 'Campinas', 234.0678, 5000.25),"
                              " (:id, '") + QLatin1String(kChaveNFe2) + QStringLiteral("', 3550308, 'Sao Paulo', 0, 0)"),
                          p);
        return id;
    }

    QList<Envio> envios(int id)
    {
        QList<Envio> r;
        const auto rows = conn->exec(QStringLiteral("select coalesce(numero::text, ''), status, chave, id_usuario::text,"
                                                    " (xml like '%<mdfeProc%')::text from mdfe_envios where id_mdfe = :id"
                                                    " order by id_mdfe_envio"),
                                     {{QStringLiteral("id"), id}}, kiv::platform::db::Repeat::Never);
        for (int i = 0; i < rows.rows(); ++i)
            r << Envio {rows.text(i, 0), rows.text(i, 1), rows.text(i, 2), rows.text(i, 3), rows.text(i, 4)};
        return r;
    }

    int idEnvio(int id, const char* status)
    {
        return conn->selectValue(QStringLiteral("select id_mdfe_envio from mdfe_envios where id_mdfe = :id and status = :s"),
                                 {{QStringLiteral("id"), id}, {QStringLiteral("s"), QString::fromLatin1(status)}})
            .toInt();
    }

    QTemporaryDir pasta;
    std::unique_ptr<BancoTeste> b;
    std::unique_ptr<Connection> conn;
    FakeSefazMDFe sefaz;
    // Before the component, so it outlives the component that points at it.
    ImpressoraContada impressora;
    TZUDaMDFe mdfe;
    std::unique_ptr<EmissaoMdfe> emissao;
};

TEST_F(EmissaoMdfeTest, SendCloseAndPrintRecordTheirRows)
{
    const int id = manifesto();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    const Resposta r = emissao->enviar(id);
    ASSERT_TRUE(r.feito) << r.texto.toStdString();

    // What went: valid, in the company's state, one unloading entry per municipality, every key counted once.
    const auto p = sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0);
    EXPECT_EQ(ErrosXmllint(p.corpo, QStringLiteral("mdfe_v3.00.xsd")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("cUF")), QStringLiteral("43"));
    EXPECT_EQ(p.valor(QStringLiteral("nMDF")), QStringLiteral("21"));
    EXPECT_NE(p.valor(QStringLiteral("cMDF")).toInt(), 21);
    EXPECT_EQ(p.valor(QStringLiteral("tara")), QStringLiteral("25000"));
    EXPECT_EQ(p.valor(QStringLiteral("capKG")), QStringLiteral("120000"));
    EXPECT_EQ(p.valor(QStringLiteral("qNFe")), QStringLiteral("3"));
    EXPECT_EQ(p.valor(QStringLiteral("vCarga")), QStringLiteral("15000.50"));
    EXPECT_EQ(p.valor(QStringLiteral("qCarga")), QStringLiteral("1234.5678"));
    EXPECT_EQ(p.corpo.count(QLatin1String("<infMunDescarga>")), 2);
    EXPECT_LT(p.corpo.indexOf(QLatin1String(kChaveNFe2)), p.corpo.indexOf(QLatin1String("<cMunDescarga>3509502")));
    EXPECT_EQ(p.corpo.count(QLatin1String("<UFPer>")), 2);

    // One authorisation row with the number and the authorised XML; printed once.
    auto e = envios(id);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].numero, QStringLiteral("21"));
    EXPECT_EQ(e[0].status, QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(e[0].chave.size(), 44);
    EXPECT_EQ(e[0].usuario, QStringLiteral("7"));
    EXPECT_EQ(e[0].temXml, QStringLiteral("true"));
    EXPECT_EQ(impressora.impressos.size(), 1);
    const QString chave = e[0].chave;

    EXPECT_EQ(emissao->enviar(id).texto, QStringLiteral("Esse MDF-e ja foi enviada"));
    EXPECT_TRUE(emissao->imprimir(id).feito);
    EXPECT_EQ(impressora.impressos.size(), 2);

    // Closing: from the saved file, at the first unloading municipality.
    sefaz.responder(QStringLiteral("RecepcaoEvento"), FakeSefazMDFe::registrarEvento());
    const Resposta f = emissao->finalizar(id, idEnvio(id, "AUTORIZADA"));
    EXPECT_TRUE(f.feito);
    EXPECT_EQ(f.texto, QStringLiteral("MDFe finalizado com sucesso."));
    const auto ev = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).value(0);
    EXPECT_EQ(ev.valor(QStringLiteral("cMun")), QStringLiteral("3550308"));
    EXPECT_EQ(ev.valor(QStringLiteral("cUF")), QStringLiteral("35"));
    EXPECT_EQ(ev.valor(QStringLiteral("nProt")), QStringLiteral("958260000000001"));
    e = envios(id);
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[1].status, QStringLiteral("FINALIZADA"));
    EXPECT_EQ(e[1].numero, QString());
    EXPECT_EQ(e[1].chave, chave);

    EXPECT_EQ(emissao->finalizar(id, idEnvio(id, "AUTORIZADA")).texto, QStringLiteral("Esse MDF-e ja foi finalizada"));
    EXPECT_EQ(emissao->cancelar(id, idEnvio(id, "AUTORIZADA"), QStringLiteral("Viagem desfeita pelo cliente")).texto,
              QStringLiteral("Este mdf não pode ser cancelado"));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size(), 1);
    EXPECT_TRUE(emissao->imprimir(id).feito);
}

TEST_F(EmissaoMdfeTest, CancellationChecksItsJustificationAndTurnsTheRow)
{
    const int id = manifesto();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    ASSERT_TRUE(emissao->enviar(id).feito);
    const int envio = idEnvio(id, "AUTORIZADA");

    for (const QString& curta : {QString(), QStringLiteral("   curta demais   "), QString(256, QLatin1Char('x'))}) {
        const Resposta r = emissao->cancelar(id, envio, curta);
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.texto, QStringLiteral("A justificativa deve ter de 15 a 255 caracteres"));
    }
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).isEmpty());

    // A refused event records nothing.
    sefaz.responder(QStringLiteral("RecepcaoEvento"),
                    FakeSefazMDFe::registrarEvento({}, 218, QStringLiteral("Rejeição: MDF-e já cancelado")));
    EXPECT_EQ(emissao->cancelar(id, envio, QStringLiteral("Viagem desfeita pelo cliente")).texto,
              QStringLiteral("Rejeição: MDF-e já cancelado"));
    EXPECT_EQ(envios(id).value(0).status, QStringLiteral("AUTORIZADA"));

    sefaz.responder(QStringLiteral("RecepcaoEvento"), FakeSefazMDFe::registrarEvento());
    const Resposta r = emissao->cancelar(id, envio, QStringLiteral("  Viagem desfeita pelo cliente  "));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.texto, QStringLiteral("MDFe cancelado com sucesso."));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).value(1).valor(QStringLiteral("xJust")),
              QStringLiteral("Viagem desfeita pelo cliente"));
    const auto e = envios(id);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].status, QStringLiteral("CANCELADA"));
    EXPECT_EQ(e[0].numero, QStringLiteral("21"));
    EXPECT_EQ(emissao->imprimir(id).texto, QStringLiteral("Este MDFe não pode ser impresso"));
    EXPECT_EQ(emissao->finalizar(id, envio).texto, QStringLiteral("Esta nota não pode ser finalizada"));
    EXPECT_EQ(emissao->cancelar(id, envio, QStringLiteral("Viagem desfeita pelo cliente")).texto,
              QStringLiteral("Este MDFe não pode ser cancelado"));
}

TEST_F(EmissaoMdfeTest, RefusalsRecordNothingAndGiveTheNumberBack)
{
    const int semChaves = manifesto(false);
    struct Caso {
        const char* nome;
        std::function<Resposta()> chamada;
        QString texto;
        bool alerta;
    };
    const Caso casos[] = {
        {"send without keys", [&] { return emissao->enviar(semChaves); }, QStringLiteral("Adicione pelo menos uma nfe"), false},
        {"print never sent", [&] { return emissao->imprimir(semChaves); }, QStringLiteral("Este MDFe não foi enviado"), true},
        {"close never sent", [&] { return emissao->finalizar(semChaves, 0); },
         QStringLiteral("Esta nota não pode ser finalizada"), false},
        {"cancel never sent", [&] { return emissao->cancelar(semChaves, 0, QStringLiteral("Viagem desfeita pelo cliente")); },
         QStringLiteral("Este mdf não pode ser cancelado"), false},
        {"second copy without a row", [&] { return emissao->segundaVia(semChaves, 0); },
         QStringLiteral("Selecione um evento que tenha chave"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Resposta r = c.chamada();
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.texto, c.texto);
        EXPECT_EQ(r.alerta, c.alerta);
    }

    const int id = manifesto();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"),
                    FakeSefazMDFe::rejeitarManifesto(611, QStringLiteral("Rejeição: Existe MDF-e não encerrado")));
    const Resposta r = emissao->enviar(id);
    EXPECT_FALSE(r.feito);
    EXPECT_EQ(r.texto, QStringLiteral("Rejeição: Existe MDF-e não encerrado"));
    EXPECT_TRUE(envios(id).isEmpty());
    EXPECT_EQ(impressora.impressos.size(), 0);
    EXPECT_EQ(proximo_numero_mdfe(*conn), 21);
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    ASSERT_TRUE(emissao->enviar(id).feito);
    EXPECT_EQ(envios(id).value(0).numero, QStringLiteral("21"));
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
}

TEST_F(EmissaoMdfeTest, AnAuthorisationWhoseRowFailsStaysPendingWithItsNumber)
{
    const int id = manifesto();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    conn->execSql(QStringLiteral("create function falha_envio() returns trigger language plpgsql as"
                                 " $$ begin raise exception 'disco cheio'; end $$;"
                                 "create trigger falha_envio before insert on mdfe_envios for each row execute function falha_envio()"));
    const Resposta r = emissao->enviar(id);
    EXPECT_FALSE(r.feito);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: "))) << r.texto.toStdString();
    EXPECT_TRUE(r.texto.contains(QStringLiteral("disco cheio")));
    EXPECT_TRUE(envios(id).isEmpty());
    EXPECT_TRUE(impressora.impressos.isEmpty());

    // The authorised number is spent and the manifest is never sent again.
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
    EXPECT_EQ(emissao->enviar(id).texto, QStringLiteral("Esse MDF-e ja foi enviada"));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).size(), 1);
    EXPECT_EQ(retomaAutorizacoesPendentes(*conn).size(), 1);
    EXPECT_TRUE(envios(id).isEmpty());

    // Once the write works, the screen's next call writes the row the authority's answer owed.
    conn->execSql(QStringLiteral("drop trigger falha_envio on mdfe_envios"));
    EXPECT_TRUE(emissao->imprimir(id).feito);
    const auto e = envios(id);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].numero, QStringLiteral("21"));
    EXPECT_EQ(e[0].status, QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(e[0].usuario, QStringLiteral("7"));
    EXPECT_EQ(e[0].temXml, QStringLiteral("true"));
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0).corpo.contains(QStringLiteral("MDFe") + e[0].chave));
    EXPECT_EQ(impressora.impressos.size(), 1);
    EXPECT_TRUE(retomaAutorizacoesPendentes(*conn).isEmpty());
    EXPECT_EQ(conn->selectValue(QStringLiteral("select count(*) from mdfe_autorizacoes_pendentes")).toInt(), 0);
}

// When not even the pending record can be kept (the connection falls right after the answer), the saved file with
// its protocol brings the authorisation back: to its manifest when one fits, and never its number to a later send.
TEST_F(EmissaoMdfeTest, AnAuthorisationKeptOnlyInItsFileComesBack)
{
    const int id = manifesto();
    const QString pastaMdfe = mdfe.Configuracoes().Arquivos().PathMDFe;
    // A refused send leaves its file without a protocol: never taken for an authorisation.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"),
                    FakeSefazMDFe::rejeitarManifesto(611, QStringLiteral("Rejeição: Existe MDF-e não encerrado")));
    EXPECT_FALSE(emissao->enviar(id).feito);
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    conn->execSql(QStringLiteral("create function falha_pendente() returns trigger language plpgsql as"
                                 " $$ begin raise exception 'conexao perdida'; end $$;"
                                 "create trigger falha_pendente before insert on mdfe_autorizacoes_pendentes for each row"
                                 " execute function falha_pendente()"));
    const Resposta r = emissao->enviar(id);
    EXPECT_FALSE(r.feito);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: "))) << r.texto.toStdString();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select count(*) from mdfe_autorizacoes_pendentes")).toInt(), 0);
    EXPECT_TRUE(envios(id).isEmpty());
    conn->execSql(QStringLiteral("drop trigger falha_pendente on mdfe_autorizacoes_pendentes"));

    // Start-up finds it in the folder. A row that cannot be written yet still passes the number on.
    conn->execSql(QStringLiteral("create function falha_envio() returns trigger language plpgsql as"
                                 " $$ begin raise exception 'disco cheio'; end $$;"
                                 "create trigger falha_envio before insert on mdfe_envios for each row execute function falha_envio()"));
    const QStringList falhou = retomaAutorizacoesPendentes(*conn, pastaMdfe);
    ASSERT_EQ(falhou.size(), 1);
    EXPECT_TRUE(falhou[0].startsWith(QStringLiteral("MDF-e 21 autorizado, registro do envio não gravado:"))) << falhou[0].toStdString();
    EXPECT_TRUE(envios(id).isEmpty());
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
    conn->execSql(QStringLiteral("drop trigger falha_envio on mdfe_envios"));
    // Then it writes the row with the number the authority took.
    EXPECT_EQ(retomaAutorizacoesPendentes(*conn, pastaMdfe), QStringList());
    auto e = envios(id);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].numero, QStringLiteral("21"));
    EXPECT_EQ(e[0].status, QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(e[0].temXml, QStringLiteral("true"));
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(1).corpo.contains(QStringLiteral("MDFe") + e[0].chave));
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
    EXPECT_EQ(emissao->enviar(id).texto, QStringLiteral("Esse MDF-e ja foi enviada"));
    EXPECT_EQ(retomaAutorizacoesPendentes(*conn, pastaMdfe), QStringList());
    EXPECT_EQ(envios(id).size(), 1);

    // Two manifests that carry the same keys: neither is guessed, the number is still passed, the shop is told.
    const int gemeo1 = manifesto();
    const int gemeo2 = manifesto();
    conn->execSql(QStringLiteral("create trigger falha_pendente before insert on mdfe_autorizacoes_pendentes for each row"
                                 " execute function falha_pendente()"));
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    EXPECT_TRUE(emissao->enviar(gemeo1).texto.startsWith(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou")));
    conn->execSql(QStringLiteral("drop trigger falha_pendente on mdfe_autorizacoes_pendentes"));
    const QStringList avisos = retomaAutorizacoesPendentes(*conn, pastaMdfe);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("MDF-e 22 autorizado (protocolo 958260000000001) sem manifesto correspondente")))
        << avisos[0].toStdString();
    EXPECT_TRUE(envios(gemeo1).isEmpty());
    EXPECT_TRUE(envios(gemeo2).isEmpty());
    EXPECT_EQ(proximo_numero_mdfe(*conn), 23);
    // The next call of the screen passes it too: the twin goes out with a number of its own, and the other one is
    // then the only manifest the saved authorisation can belong to.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    ASSERT_TRUE(emissao->enviar(gemeo2).feito);
    EXPECT_EQ(envios(gemeo2).value(0).numero, QStringLiteral("23"));
    EXPECT_EQ(retomaAutorizacoesPendentes(*conn, pastaMdfe), QStringList());
    EXPECT_EQ(envios(gemeo1).value(0).numero, QStringLiteral("22"));
    EXPECT_EQ(proximo_numero_mdfe(*conn), 24);
}

TEST_F(EmissaoMdfeTest, TwoWorkstationsNeverGetTheSameNumber)
{
    // Numbers issued before the counter existed are carried on; a lower starting number does not go back.
    conn->execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, numero, status) values (99, 30, 'AUTORIZADA'),"
                                 " (99, 25, 'CANCELADA')"));
    EXPECT_EQ(proximo_numero_mdfe(*conn), 31);
    auto outra = kiv::shell::testing::conexaoTeste(b->db);
    int primeiro = 0, segundo = 0;
    {
        kiv::platform::db::Transaction t(*conn);
        primeiro = reservaNumeroMdfe(*conn);
        std::thread th([&] {
            kiv::platform::db::Transaction t2(*outra);
            segundo = reservaNumeroMdfe(*outra);
            t2.commit();
        });
        t.commit();
        th.join();
    }
    EXPECT_EQ(primeiro, 31);
    EXPECT_EQ(segundo, 32);
    // A workstation that rolls back gives its number back.
    {
        kiv::platform::db::Transaction t(*conn);
        EXPECT_EQ(reservaNumeroMdfe(*conn), 33);
    }
    EXPECT_EQ(reservaNumeroMdfe(*outra), 33);
}

} // namespace
