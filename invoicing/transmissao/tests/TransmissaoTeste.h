// The component pointed at the local authority, a database with the shipped structure, and the scripted
// answers the transmission tests share.
#pragma once

#include "fiscal/base/TZUDaMailSmtp.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfe/document/tests/NFeFixtures.h"
#include "fiscal/nfe/webservices/tests/NFeWebServicesTeste.h"
#include "invoicing/transmissao/EmissorDFe.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"
#include "shell/testing/BancoTeste.h"

#include <deque>
#include <memory>

namespace kiv::invoicing::transmissao::testing {

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

// The component as it is, except for the sends the test scripts as failures of the network itself.
class EmissorRoteirizado : public EmissorDFe {
public:
    using EmissorDFe::EmissorDFe;
    // Each entry stands for one send: a failure text raised before anything reaches the authority, or empty to
    // send for real. With `semResposta` a send "succeeds" with no answer at all.
    std::deque<QString> falhas;
    bool semResposta = false;
    int envios = 0;
    void enviar() override
    {
        ++envios;
        if (!falhas.empty()) {
            const QString f = falhas.front();
            falhas.pop_front();
            // The web service's own time-out is a kind of its own.
            if (f == QLatin1String("Connection Time Out"))
                throw DEDOdORoVedozovuzIvazIri(f);
            if (!f.isEmpty())
                throw EZUDaNFeException(f);
        }
        if (semResposta)
            return;
        EmissorDFe::enviar();
    }
};

class TransmissaoTeste : public ComponenteNFeTeste {
protected:
    void SetUp() override
    {
        ComponenteNFeTeste::SetUp();
        if (!conn) {
            banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("transmissao"));
            conn = kiv::shell::testing::conexaoTeste(banco);
            admin = kiv::shell::testing::conexaoSuperusuario(banco);
            sql("insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, complemento, bairro, cidade, uf,"
                " telefone1, inscest, tipo_titulo_default, data_base_duplicata, taxa, nfse_inicial) values"
                " ('LOJA MODELO LTDA', 'LOJA MODELO', '11222333000181', 'RUA A', '10', 'SALA 2', 'CENTRO',"
                " 'SAO PAULO', 'SP', '1133334444', '123456789', 1, 'NF', 'NAO', 100)");
        }
        emissor = std::make_unique<EmissorRoteirizado>(nfe);
        caminhoDfe = pasta.filePath(QStringLiteral("dfe")) + QLatin1Char('/');
    }

    // The test's own rows, as the superuser; the program's routines run on `conn`, its login.
    void sql(const QString& texto) { admin->execSql(texto); }
    QString valor(const QString& texto)
    {
        platform::db::Query q(*conn, texto);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    // Rows of a select as "a|b|c" lines, in order.
    QStringList linhas(const QString& texto)
    {
        platform::db::Query q(*conn, texto);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << q.field(i).asString();
            r << cols.join(QLatin1Char('|'));
        }
        return r;
    }

    // A new invoice of the model, with the document of the fixture as the authority's rules take it loaded in the
    // component: signed, or only generated as the invoicing loads it.
    int NovaNota(const QString& modelo, const std::function<void(TNFe&)>& fixture, bool assinada = true)
    {
        nfe.NotasFiscais().Clear();
        platform::db::Query q(*conn, QStringLiteral("insert into nf_saida (modelo, num_pedido, tipo_faturamento) values"
                                                    " (:m, 0, 'CLIENTE') returning id_nf_saida"));
        q.setParam(QStringLiteral("m"), modelo);
        q.open();
        NotaFiscal& n = Carregar(fixture);
        ComoAAutoridadeAceita(n.NFe);
        if (modelo == QLatin1String("65")) {
            nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFCe);
            nfe.Configuracoes().Geral().setIdCSC(QStringLiteral("000001"));
            nfe.Configuracoes().Geral().setCSC(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        } else {
            nfe.Configuracoes().Geral().setModeloDF(TpcnModeloDF::moNFe);
        }
        if (assinada)
            n.Assinar();
        else
            n.GerarXML();
        return q.field(0).asInteger();
    }

    // The synchronous answer the authority gives the document it was sent.
    static FakeSefaz::Roteiro Resposta(int cStat, const QString& xMotivo)
    {
        return [cStat, xMotivo](const PedidoSefaz& p) {
            return FakeSefaz::retEnviNFe(104, QStringLiteral("Lote processado"),
                                         FakeSefaz::protNFe(p.chavesNFe().value(0), cStat, xMotivo,
                                                            cStat == 100 || cStat == 110 || cStat == 205
                                                                ? QStringLiteral("135260000012345")
                                                                : QString(),
                                                            p.valor(QStringLiteral("DigestValue"))));
        };
    }
    // The consultation's answer for a document the authority does not know.
    void NaoConsta(const NotaFiscal& n, int vezes = 1)
    {
        for (int i = 0; i < vezes; ++i)
            sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                            FakeSefaz::retConsSitNFe(n.NumID(), 217,
                                                     QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ")));
    }
    // The consultation's answer for a document authorised earlier.
    void ConstaAutorizada(const NotaFiscal& n)
    {
        sefaz.responder(QStringLiteral("NfeConsultaProtocolo"),
                        FakeSefaz::retConsSitNFe(n.NumID(), 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                 FakeSefaz::protNFe(n.NumID(), 100,
                                                                    QStringLiteral("Autorizado o uso da NF-e"),
                                                                    QStringLiteral("135260000011111"),
                                                                    n.NFe.signature.DigestValue)));
    }

    static QString traduz(const QString& erro)
    {
        return erro.contains(QLatin1String("12002")) ? QStringLiteral("Falha na conexão com a sefaz verifique sua internet.")
                                                     : erro;
    }

    inline static std::unique_ptr<platform::db::Connection> conn;
    inline static std::unique_ptr<platform::db::Connection> admin;
    inline static QString banco;
    std::unique_ptr<EmissorRoteirizado> emissor;
    QString caminhoDfe;
};

// The tests that send the invoice by e-mail: the component's mailer over a local fake SMTP server,
// which keeps what it receives.
class TransmissaoEmailTeste : public TransmissaoTeste {
protected:
    void SetUp() override
    {
        TransmissaoTeste::SetUp();
        platform::net::SmtpSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = smtp.port();
        s.timeoutMs = 5000;
        s.fromAddress = QStringLiteral("nfe@loja.com.br");
        cliente = std::make_unique<platform::net::SmtpClient>(s);
        mail = std::make_unique<TZUDaMailSmtp>(*cliente);
        nfe.MAIL = mail.get();
    }

    platform::net::testing::FakeSmtpServer smtp;
    std::unique_ptr<platform::net::SmtpClient> cliente;
    std::unique_ptr<TZUDaMailSmtp> mail;
};

} // namespace kiv::invoicing::transmissao::testing
