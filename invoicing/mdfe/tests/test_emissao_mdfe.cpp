// Issuing manifests from the database rows against a local authoriser: the rows written to mdfe_envios, the
// document that went, the refusals, the DAMDFE prints and the numbering across workstations.
#include "fiscal/base/DFeUtil.h"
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
#include <future>
#include <latch>
#include <thread>
#include <vector>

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

// Every check of "Enviar" runs before anything is written: a refusal leaves the manifest's date, the numbering and
// the record of sends as they were, and names the field, never the schema's own text. A plate stored with a dash
// goes as the layout writes it.
TEST_F(EmissaoMdfeTest, TheChecksOfTheSendComeFirstAndWriteNothing)
{
    struct Caso {
        const char* nome;
        const char* sql;  // %1: the manifest
        QString texto;
    };
    const Caso casos[] = {
        {"a key stored with a wrong check digit",
         "update mdfe_nfe set chave = left(chave, 43) || case right(chave, 1) when '1' then '2' else '1' end where id_mdfe = %1"
         " and id_mdfe_nfe = (select min(id_mdfe_nfe) from mdfe_nfe where id_mdfe = %1)",
         QStringLiteral("Chave da NFe inválida no manifesto: ")},
        {"no vehicle", "update mdfe set id_mdfe_veiculo = null where id_mdfe = %1", QStringLiteral("Selecione o veículo do MDF-e")},
        {"a plate the layout refuses", "update mdfe_veiculos set placa = 'AB-12'",
         QStringLiteral("Placa do veículo AB-12 inválida no cadastro de veículos")},
        {"no driver", "update mdfe set id_mdfe_condutor = null where id_mdfe = %1", QStringLiteral("Selecione o condutor do MDF-e")},
        {"a driver's CPF that does not check", "update mdfe_condutores set cpf = '52998224724'",
         QStringLiteral("CPF do condutor inválido no cadastro de condutores")},
        {"a Renavan the layout refuses", "update mdfe_veiculos set renavan = '123'",
         QStringLiteral("O MDF-e não passou na validação do leiaute da SEFAZ: confira Renavan do veículo")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = manifesto();
        b->sql(QString::fromLatin1(c.sql).arg(id).toUtf8().constData());
        const Resposta r = emissao->enviar(id);
        EXPECT_FALSE(r.feito);
        EXPECT_TRUE(r.texto.startsWith(c.texto)) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains(QLatin1String("facet"))) << r.texto.toStdString();
        EXPECT_EQ(b->value(QStringLiteral("select coalesce(data::text, '-') from mdfe where id_mdfe = %1").arg(id).toUtf8().constData()),
                  QStringLiteral("-"));
        EXPECT_EQ(b->value("select count(*) from mdfe_transmissoes"), QStringLiteral("0"));
        EXPECT_EQ(proximo_numero_mdfe(*conn), 21);
        b->sql("update mdfe_veiculos set placa = 'ABC1D23', renavan = '12345678901'; update mdfe_condutores set cpf = '52998224725'");
    }
    EXPECT_TRUE(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).isEmpty());

    b->sql("update mdfe_veiculos set placa = 'abc-1d23'");
    const int id = manifesto();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    ASSERT_TRUE(emissao->enviar(id).feito);
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0).valores(QStringLiteral("placa")), QStringList {QStringLiteral("ABC1D23")});
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0).valor(QStringLiteral("idUnidTransp")), QStringLiteral("ABC1D23"));
}

TEST_F(EmissaoMdfeTest, AnAuthorisationWhoseRowFailsStaysPendingWithItsNumber)
{
    const int id = manifesto();
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    b->sql(QStringLiteral("create function falha_envio() returns trigger language plpgsql as"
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
    b->sql(QStringLiteral("drop trigger falha_envio on mdfe_envios"));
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
    b->sql(QStringLiteral("create function falha_pendente() returns trigger language plpgsql as"
                                 " $$ begin raise exception 'conexao perdida'; end $$;"
                                 "create trigger falha_pendente before insert on mdfe_autorizacoes_pendentes for each row"
                                 " execute function falha_pendente()"));
    const Resposta r = emissao->enviar(id);
    EXPECT_FALSE(r.feito);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou e será refeito: "))) << r.texto.toStdString();
    EXPECT_EQ(conn->selectValue(QStringLiteral("select count(*) from mdfe_autorizacoes_pendentes")).toInt(), 0);
    EXPECT_TRUE(envios(id).isEmpty());
    b->sql(QStringLiteral("drop trigger falha_pendente on mdfe_autorizacoes_pendentes"));

    // Start-up finds it in the folder. A row that cannot be written yet still passes the number on.
    b->sql(QStringLiteral("create function falha_envio() returns trigger language plpgsql as"
                                 " $$ begin raise exception 'disco cheio'; end $$;"
                                 "create trigger falha_envio before insert on mdfe_envios for each row execute function falha_envio()"));
    const QStringList falhou = retomaAutorizacoesPendentes(*conn, pastaMdfe);
    ASSERT_EQ(falhou.size(), 1);
    EXPECT_TRUE(falhou[0].startsWith(QStringLiteral("MDF-e 21 autorizado, registro do envio não gravado:"))) << falhou[0].toStdString();
    EXPECT_TRUE(envios(id).isEmpty());
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
    b->sql(QStringLiteral("drop trigger falha_envio on mdfe_envios"));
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

    // Two manifests that carry the same keys. The record of the send names the one sent, so its file goes to it.
    const int gemeo1 = manifesto();
    const int gemeo2 = manifesto();
    b->sql(QStringLiteral("create trigger falha_pendente before insert on mdfe_autorizacoes_pendentes for each row"
                                 " execute function falha_pendente()"));
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    EXPECT_TRUE(emissao->enviar(gemeo1).texto.startsWith(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou")));
    b->sql(QStringLiteral("drop trigger falha_pendente on mdfe_autorizacoes_pendentes"));
    EXPECT_EQ(retomaAutorizacoesPendentes(*conn, pastaMdfe), QStringList());
    EXPECT_EQ(envios(gemeo1).value(0).numero, QStringLiteral("22"));
    EXPECT_TRUE(envios(gemeo2).isEmpty());

    // A file from before that record (nothing names its key): neither twin is guessed, the number is still passed,
    // the shop is told.
    const int gemeo3 = manifesto();
    const int gemeo4 = manifesto();
    conn->execSql(QStringLiteral("delete from mdfe where id_mdfe = :g"), {{QStringLiteral("g"), gemeo2}});
    b->sql(QStringLiteral("create trigger falha_pendente before insert on mdfe_autorizacoes_pendentes for each row"
                                 " execute function falha_pendente()"));
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar(QStringLiteral("958260000000003")));
    EXPECT_TRUE(emissao->enviar(gemeo3).texto.startsWith(QStringLiteral("MDF-e autorizado, mas o registro do envio falhou")));
    b->sql(QStringLiteral("drop trigger falha_pendente on mdfe_autorizacoes_pendentes"));
    conn->execSql(QStringLiteral("delete from mdfe_transmissoes"));
    const QStringList avisos = retomaAutorizacoesPendentes(*conn, pastaMdfe);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("MDF-e 23 autorizado (protocolo 958260000000003) sem manifesto correspondente")))
        << avisos[0].toStdString();
    EXPECT_TRUE(envios(gemeo3).isEmpty());
    EXPECT_TRUE(envios(gemeo4).isEmpty());
    EXPECT_EQ(proximo_numero_mdfe(*conn), 24);
    // The next call of the screen passes it too: the twin goes out with a number of its own, and the other one is
    // then the only manifest the saved authorisation can belong to.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), FakeSefazMDFe::autorizar());
    ASSERT_TRUE(emissao->enviar(gemeo4).feito);
    EXPECT_EQ(envios(gemeo4).value(0).numero, QStringLiteral("24"));
    EXPECT_EQ(retomaAutorizacoesPendentes(*conn, pastaMdfe), QStringList());
    EXPECT_EQ(envios(gemeo3).value(0).numero, QStringLiteral("23"));
    EXPECT_EQ(proximo_numero_mdfe(*conn), 25);
}

TEST_F(EmissaoMdfeTest, TwoWorkstationsNeverGetTheSameNumber)
{
    // Numbers issued before the counter existed are carried on; a lower starting number does not go back.
    b->sql("insert into mdfe_envios (id_mdfe, numero, status) values (99, 30, 'AUTORIZADA'), (99, 25, 'CANCELADA')");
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

// ---- whatever the network does: the authority keeps its books and its replies may never arrive

class EmissaoMdfeRedeTest : public EmissaoMdfeTest {
protected:
    void SetUp() override
    {
        EmissaoMdfeTest::SetUp();
        sefaz.usarMemoria();
        // Short, so a reply held back by the authority comes after the client has given up.
        mdfe.Configuracoes().WebServices().setTimeOut(400);
    }
    // Another workstation: its own connection and component, the same authority and manifest folder.
    struct Estacao {
        Estacao(EmissaoMdfeRedeTest& t, const QString& nome) : conn(kiv::shell::testing::conexaoTeste(t.b->db))
        {
            t.sefaz.configurar(mdfe);
            TConfiguracoesMDFe& c = mdfe.Configuracoes();
            c.WebServices().setUF(QStringLiteral("RS"));
            c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
            c.WebServices().TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
            c.WebServices().setTimeOut(5000);
            c.Arquivos().setPathSalvar(t.pasta.filePath(QStringLiteral("logs-") + nome));
            c.Arquivos().PathMDFe = t.pasta.filePath(QStringLiteral("mdfe"));
            c.Arquivos().PathEvento = t.pasta.filePath(QStringLiteral("eventos-") + nome);
            c.Arquivos().setPathSchemas(PastaEsquemasMDFe());
            c.Arquivos().Salvar = true;
            c.Geral().Salvar = false;
            emissao = std::make_unique<EmissaoMdfe>(*conn, mdfe, 7, nome);
        }
        std::unique_ptr<Connection> conn;
        TZUDaMDFe mdfe;
        std::unique_ptr<EmissaoMdfe> emissao;
    };
    QString transmissoes(int id)
    {
        return conn->selectValue(QStringLiteral("select coalesce(string_agg(operacao, ',' order by operacao), '')"
                                                " from mdfe_transmissoes where id_mdfe = :id"),
                                 {{QStringLiteral("id"), id}})
            .toString();
    }
};

// A send whose reply is lost (the connection dropped, or the answer after the client's time-out) was authorised:
// the retry asks the authority by the same key and adopts it; one key for the number, printed once.
TEST_F(EmissaoMdfeRedeTest, ALostReplyToTheSendIsAdoptedAtTheRetryUnderTheSameKey)
{
    for (const int atraso : {0, 1500}) {
        SCOPED_TRACE(atraso ? "answered late" : "connection dropped");
        const int id = manifesto();
        impressora.impressos.clear();
        const int numero = proximo_numero_mdfe(*conn);
        sefaz.perderResposta(QStringLiteral("MDFeRecepcaoSinc"), atraso);
        const Resposta perdida = emissao->enviar(id);
        EXPECT_FALSE(perdida.feito);
        EXPECT_TRUE(perdida.texto.startsWith(QStringLiteral("Sem resposta da SEFAZ para o MDF-e nº %1").arg(numero)))
            << perdida.texto.toStdString();
        EXPECT_TRUE(envios(id).isEmpty());
        EXPECT_EQ(transmissoes(id), QStringLiteral("ENVIO"));
        // Its number is not given back: the authority may hold it.
        EXPECT_EQ(proximo_numero_mdfe(*conn), numero + 1);
        const QStringList chaves = sefaz.chavesDoNumero(numero);
        ASSERT_EQ(chaves.size(), 1);

        const int enviados = int(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).size());
        const Resposta r = emissao->enviar(id);
        EXPECT_TRUE(r.feito) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.contains(QStringLiteral("já constava na SEFAZ"))) << r.texto.toStdString();
        // Asked, not sent again.
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).size(), enviados);
        EXPECT_EQ(sefaz.chavesDoNumero(numero), chaves);
        const auto e = envios(id);
        ASSERT_EQ(e.size(), 1);
        EXPECT_EQ(e[0].status, QStringLiteral("AUTORIZADA"));
        EXPECT_EQ(e[0].numero, QString::number(numero));
        EXPECT_EQ(e[0].chave, chaves[0]);
        EXPECT_EQ(e[0].temXml, QStringLiteral("true"));
        EXPECT_EQ(transmissoes(id), QString());
        EXPECT_EQ(impressora.impressos.size(), 1);
        // Closing works from what was adopted.
        EXPECT_TRUE(emissao->finalizar(id, idEnvio(id, "AUTORIZADA")).feito);
    }
}

// A send left without an answer whose consultation gets no answer either: nothing is sent again, nothing recorded;
// when the authority never received it, the retry sends the same document, same number and key.
TEST_F(EmissaoMdfeRedeTest, AnUnansweredSendIsNeverSentAgainBlindly)
{
    const int id = manifesto();
    // Lost before it reached the authority: a 500 with nothing acted upon.
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"), [](const kiv::fiscal::nfe::testing::PedidoSefaz&) { return QString(); }, 1500);
    EXPECT_TRUE(emissao->enviar(id).texto.startsWith(QStringLiteral("Sem resposta da SEFAZ para o MDF-e nº 21")));
    const QString primeiro = sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0).corpo;

    sefaz.perderResposta(QStringLiteral("MDFeConsultaProtocolo"));
    const Resposta semConsulta = emissao->enviar(id);
    EXPECT_FALSE(semConsulta.feito);
    EXPECT_TRUE(semConsulta.texto.startsWith(QStringLiteral("Não foi possível consultar na SEFAZ o MDF-e nº 21, enviado antes sem"
                                                            " resposta")))
        << semConsulta.texto.toStdString();
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).size(), 1);
    EXPECT_EQ(transmissoes(id), QStringLiteral("ENVIO"));

    // The authority does not know the key: the same document goes.
    const Resposta r = emissao->enviar(id);
    ASSERT_TRUE(r.feito) << r.texto.toStdString();
    const auto pedidos = sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc"));
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[1].valor(QStringLiteral("cMDF")), pedidos[0].valor(QStringLiteral("cMDF")));
    EXPECT_EQ(pedidos[1].valor(QStringLiteral("nMDF")), QStringLiteral("21"));
    EXPECT_EQ(pedidos[1].valor(QStringLiteral("dhEmi")), pedidos[0].valor(QStringLiteral("dhEmi")));
    EXPECT_EQ(sefaz.chavesDoNumero(21).size(), 1);
    EXPECT_EQ(envios(id).value(0).chave, sefaz.chavesDoNumero(21).value(0));
    EXPECT_FALSE(primeiro.isEmpty());
}

// Two stations press "Enviar" on one manifest: the second finds it held, is told by whom, sends nothing; one key,
// one authorisation row.
TEST_F(EmissaoMdfeRedeTest, TwoStationsSendingOneManifestGiveOneAuthorisation)
{
    const int id = manifesto();
    Estacao outra(*this, QStringLiteral("CAIXA-1"));
    EmissaoMdfe& caixa1 = *outra.emissao;

    // The first station's send reaches the authority and its answer takes a while: meanwhile the second presses.
    std::promise<void> chegou;
    sefaz.responder(
        QStringLiteral("MDFeRecepcaoSinc"),
        [&chegou](const kiv::fiscal::nfe::testing::PedidoSefaz& p) {
            chegou.set_value();
            return FakeSefazMDFe::autorizar()(p);
        },
        700);
    Resposta primeira;
    std::thread t([&] { primeira = caixa1.enviar(id); });
    chegou.get_future().wait();
    const Resposta segunda = emissao->enviar(id);
    t.join();
    EXPECT_TRUE(primeira.feito) << primeira.texto.toStdString();
    EXPECT_FALSE(segunda.feito);
    EXPECT_TRUE(segunda.alerta);
    EXPECT_TRUE(segunda.texto.startsWith(QStringLiteral("MDF-e em transmissão na estação CAIXA-1 por ANA desde ")))
        << segunda.texto.toStdString();
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).size(), 1);
    const auto e = envios(id);
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].status, QStringLiteral("AUTORIZADA"));
    // Once the first is done the second is told it is sent.
    EXPECT_EQ(emissao->enviar(id).texto, QStringLiteral("Esse MDF-e ja foi enviada"));
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
}

// Eight stations press "Finalizar" on one manifest at once, and again while they are told it is held, round after
// round: one closing event reaches the authority each round, one FINALIZADA row is written, and every other
// station ends told it is closed.
TEST_F(EmissaoMdfeRedeTest, EightStationsClosingOneManifestSendOneEvent)
{
    mdfe.Configuracoes().WebServices().setTimeOut(5000);
    std::vector<std::unique_ptr<Estacao>> estacoes;
    for (int n = 1; n <= 8; ++n)
        estacoes.push_back(std::make_unique<Estacao>(*this, QStringLiteral("CAIXA-%1").arg(n)));
    for (int rodada = 0; rodada < 12; ++rodada) {
        SCOPED_TRACE(rodada);
        const int id = manifesto();
        ASSERT_TRUE(emissao->enviar(id).feito);
        const int envio = idEnvio(id, "AUTORIZADA");
        const auto antes = sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size();
        std::latch largada(8);
        std::vector<Resposta> respostas(8);
        std::vector<std::thread> fios;
        for (int i = 0; i < 8; ++i)
            fios.emplace_back([&, i] {
                largada.arrive_and_wait();
                // Told the manifest is held, the user presses again until an answer that ends it.
                for (int vez = 0; vez < 500; ++vez) {
                    respostas[i] = estacoes[i]->emissao->finalizar(id, envio);
                    if (!respostas[i].texto.startsWith(QStringLiteral("MDF-e em transmissão na estação CAIXA-"))
                        && !respostas[i].texto.startsWith(QStringLiteral("MDF-e em uso em outra estação")))
                        break;
                }
            });
        for (auto& f : fios)
            f.join();
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size(), antes + 1);
        int feitos = 0;
        for (const Resposta& r : respostas) {
            if (r.feito) {
                ++feitos;
                EXPECT_EQ(r.texto, QStringLiteral("MDFe finalizado com sucesso."));
            } else {
                EXPECT_EQ(r.texto, QStringLiteral("Esse MDF-e ja foi finalizada"));
            }
        }
        EXPECT_EQ(feitos, 1);
        const auto e = envios(id);
        ASSERT_EQ(e.size(), 2);
        EXPECT_EQ(e[1].status, QStringLiteral("FINALIZADA"));
        EXPECT_EQ(transmissoes(id), QString());
    }
}

// A closing (or a cancellation) whose reply is lost is asked about before it is sent again, and what the authority
// registered is written; "Duplicidade de evento" reads the event the authority holds; a manifest the authority
// closed is no longer offered for cancellation.
TEST_F(EmissaoMdfeRedeTest, ALostEventReplyIsResolvedByTheConsultation)
{
    struct Caso {
        const char* nome;
        bool perdeRegistro;  // the station's own record of the send is gone too: only the authority's duplicity tells
    };
    for (const Caso c : {Caso {"retry", false}, Caso {"duplicity", true}}) {
        SCOPED_TRACE(c.nome);
        const int id = manifesto();
        ASSERT_TRUE(emissao->enviar(id).feito);
        const int envio = idEnvio(id, "AUTORIZADA");
        sefaz.perderResposta(QStringLiteral("RecepcaoEvento"), c.perdeRegistro ? 0 : 1500);
        const Resposta perdida = emissao->finalizar(id, envio);
        EXPECT_FALSE(perdida.feito);
        EXPECT_TRUE(perdida.texto.startsWith(QStringLiteral("Sem resposta da SEFAZ para o evento"))) << perdida.texto.toStdString();
        EXPECT_EQ(envios(id).size(), 1);
        EXPECT_EQ(transmissoes(id), QStringLiteral("110112"));
        const QString chave = envios(id).value(0).chave;
        EXPECT_EQ(sefaz.situacao(chave), 132);
        if (c.perdeRegistro)
            conn->execSql(QStringLiteral("delete from mdfe_transmissoes"));

        const int eventos = int(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size());
        const Resposta r = emissao->finalizar(id, envio);
        EXPECT_TRUE(r.feito) << r.texto.toStdString();
        EXPECT_EQ(r.texto, QStringLiteral("MDFe finalizado com sucesso."));
        // Asked first, never sent again; with no record, sent once more and the duplicity read.
        EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size(), eventos + (c.perdeRegistro ? 1 : 0));
        auto e = envios(id);
        ASSERT_EQ(e.size(), 2);
        EXPECT_EQ(e[1].status, QStringLiteral("FINALIZADA"));
        EXPECT_EQ(e[1].chave, chave);
        EXPECT_EQ(transmissoes(id), QString());
        EXPECT_EQ(emissao->podeCancelar(id).texto, QStringLiteral("Este mdf não pode ser cancelado"));
    }

    // A lost closing, then "Cancelar" pressed: the closing the authority holds is written first, nothing is sent.
    const int id = manifesto();
    ASSERT_TRUE(emissao->enviar(id).feito);
    sefaz.perderResposta(QStringLiteral("RecepcaoEvento"));
    EXPECT_FALSE(emissao->finalizar(id, idEnvio(id, "AUTORIZADA")).feito);
    const int eventos = int(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size());
    EXPECT_EQ(emissao->cancelar(id, idEnvio(id, "AUTORIZADA"), QStringLiteral("Viagem desfeita pelo cliente")).texto,
              QStringLiteral("Este mdf não pode ser cancelado"));
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("RecepcaoEvento")).size(), eventos);
    EXPECT_EQ(envios(id).value(1).status, QStringLiteral("FINALIZADA"));

    // A lost cancellation: the retry finds it registered and turns the row.
    const int outro = manifesto();
    ASSERT_TRUE(emissao->enviar(outro).feito);
    sefaz.perderResposta(QStringLiteral("RecepcaoEvento"), 1500);
    EXPECT_FALSE(emissao->cancelar(outro, idEnvio(outro, "AUTORIZADA"), QStringLiteral("Viagem desfeita pelo cliente")).feito);
    EXPECT_EQ(envios(outro).value(0).status, QStringLiteral("AUTORIZADA"));
    const Resposta r = emissao->cancelar(outro, idEnvio(outro, "AUTORIZADA"), QStringLiteral("Viagem desfeita pelo cliente"));
    EXPECT_EQ(r.texto, QStringLiteral("MDFe cancelado com sucesso."));
    EXPECT_EQ(envios(outro).value(0).status, QStringLiteral("CANCELADA"));
    EXPECT_EQ(transmissoes(outro), QString());
}

// The number already at the authority under a key this program never recorded (a send of an older version): the
// key comes from the issuer's manifests not closed; the number is spent, not given back, and the shop is told.
TEST_F(EmissaoMdfeRedeTest, ANumberHeldUnderAnUnknownKeyIsFoundByTheNotClosedQuery)
{
    const int id = manifesto();
    QString outraChave;
    sefaz.responder(QStringLiteral("MDFeRecepcaoSinc"),
                    FakeSefazMDFe::rejeitarManifesto(539, QStringLiteral("Rejeição: Duplicidade de MDF-e, com diferença na"
                                                                          " Chave de Acesso")));
    sefaz.responder(QStringLiteral("MDFeConsNaoEnc"), [this, &outraChave](const kiv::fiscal::nfe::testing::PedidoSefaz&) {
        QString base = sefaz.pedidos(QStringLiteral("MDFeRecepcaoSinc")).value(0).corpo;
        base = base.mid(base.indexOf(QStringLiteral("Id=\"MDFe")) + 8, 35) + QStringLiteral("11111111");
        int dv = 0;
        (void)CalcularDigitoChaveAcesso(base, dv);
        outraChave = base + QString::number(dv);
        return FakeSefazMDFe::retConsMDFeNaoEnc(111, QStringLiteral("Consulta não encerrados localizou MDF-e nessa situação"),
                                                {{QStringLiteral("43260399888777000166580010000000991000000995"),
                                                  QStringLiteral("958260000000050")},
                                                 {outraChave, QStringLiteral("958260000000051")}});
    });
    const Resposta r = emissao->enviar(id);
    EXPECT_FALSE(r.feito);
    EXPECT_TRUE(r.texto.startsWith(QStringLiteral("O número 21 do MDF-e já está na SEFAZ com a chave ") + outraChave))
        << r.texto.toStdString();
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("MDFeConsNaoEnc")).value(0).valor(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
    EXPECT_TRUE(envios(id).isEmpty());
    EXPECT_EQ(transmissoes(id), QString());
    EXPECT_EQ(proximo_numero_mdfe(*conn), 22);
    // The next send takes a number of its own.
    const Resposta outra = emissao->enviar(id);
    ASSERT_TRUE(outra.feito) << outra.texto.toStdString();
    EXPECT_EQ(envios(id).value(0).numero, QStringLiteral("22"));
}

} // namespace
