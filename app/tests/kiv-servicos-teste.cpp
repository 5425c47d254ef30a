// The authorities' test services of the first day, on 127.0.0.1, for a person who walks the day by hand: the tax
// authority (every NF-e authorised, its status "Serviço em Operação") and the national NFS-e API (each DPS made
// into its NFS-e). It writes into its folder what a shop gets from a test environment: the services' addresses
// (ZUDaNFeServicos.ini, ZUDaNFSeXServicos.ini), their TLS authority (ca.pem) and an A1 certificate of the shop's
// CNPJ (certificado-a1.pfx, password "senha-teste") and the machine's authorities with the test one added
// (autoridades.pem, for SSL_CERT_FILE); with --pasta-programa it puts the addresses beside the program and adds the
// certificate's entry to its certificados.ini (the password protected under that folder's key). Ends with Ctrl+C,
// or by itself after --horas (8 at most): the addresses beside the program are taken away again (a shop's own
// files put back) and autoridades.pem removed, so the program goes back to the authorities' real services.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfse/testing/FakeApiNacional.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/CertificateListFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QRegularExpression>
#include <QTimer>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <list>
#include <optional>

using namespace kiv;

namespace {

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString());
}

// A file of the program folder replaced while the services run, and put back as it was when they end.
class Substituido {
public:
    Substituido(QString caminho, const QByteArray& conteudo) : m_caminho(std::move(caminho))
    {
        QFile f(m_caminho);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error("não foi possível ler " + m_caminho.toStdString());
            m_antes = f.readAll();
        }
        escreve(m_caminho, conteudo);
    }
    ~Substituido()
    {
        try {
            if (m_antes)
                escreve(m_caminho, *m_antes);
            else
                QFile::remove(m_caminho);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    Substituido(const Substituido&) = delete;
    Substituido& operator=(const Substituido&) = delete;

private:
    QString m_caminho;
    std::optional<QByteArray> m_antes;
};

// The test certificate's entry in the program's list while the services run; the shop's entries, read again at the
// end, stay as they are then.
class CertificadoListado {
public:
    CertificadoListado(QString lista, QString pfx) : m_lista(std::move(lista)), m_pfx(std::move(pfx)) {}
    ~CertificadoListado()
    {
        try {
            QList<platform::CertificateEntry> entradas = platform::CertificateListFile::read(m_lista, QDate::currentDate());
            if (entradas.removeIf([&](const platform::CertificateEntry& e) { return e.caminho == m_pfx; }) > 0)
                platform::CertificateListFile::write(m_lista, entradas);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    CertificadoListado(const CertificadoListado&) = delete;
    CertificadoListado& operator=(const CertificadoListado&) = delete;

private:
    QString m_lista;
    QString m_pfx;
};

volatile std::sig_atomic_t g_parar = 0;
void encerra(int) { g_parar = 1; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("pasta"), QStringLiteral("Pasta onde os arquivos dos serviços são gravados."));
    const QCommandLineOption cnpj(QStringLiteral("cnpj"), QStringLiteral("CNPJ da empresa (o do certificado A1)."), QStringLiteral("cnpj"),
                                  QStringLiteral("11222333000181"));
    const QCommandLineOption municipio(QStringLiteral("municipio"), QStringLiteral("Código IBGE do município da empresa."),
                                       QStringLiteral("codigo"), QStringLiteral("3550308"));
    const QCommandLineOption nome(QStringLiteral("nome-municipio"), QStringLiteral("Nome do município."), QStringLiteral("nome"),
                                  QStringLiteral("São Paulo"));
    const QCommandLineOption uf(QStringLiteral("uf"), QStringLiteral("UF da empresa."), QStringLiteral("uf"), QStringLiteral("SP"));
    const QCommandLineOption programa(QStringLiteral("pasta-programa"),
                                      QStringLiteral("Pasta do Kiv: os endereços e o certificado vão para junto dele."),
                                      QStringLiteral("pasta"));
    const QCommandLineOption horas(QStringLiteral("horas"), QStringLiteral("Encerra sozinho depois de tantas horas (1 a 8)."),
                                   QStringLiteral("horas"), QStringLiteral("8"));
    p.addOptions({cnpj, municipio, nome, uf, programa, horas});
    p.process(app);
    if (p.positionalArguments().size() != 1)
        p.showHelp(2);
    // Set before any file is replaced, so that Ctrl+C always puts them back.
    std::signal(SIGINT, encerra);
    std::signal(SIGTERM, encerra);
    try {
        const QDir pasta(p.positionalArguments().first());
        if (!pasta.mkpath(QStringLiteral(".")))
            throw std::runtime_error("não foi possível criar a pasta");
        const QString doc = p.value(cnpj).remove(QRegularExpression(QStringLiteral("\\D")));
        if (doc.size() != 14)
            throw std::runtime_error("o CNPJ deve ter 14 dígitos");

        const auto& pki = fiscal::testing::pki();
        fiscal::nfe::testing::FakeSefaz sefaz;
        using fiscal::nfe::testing::FakeSefaz;
        sefaz.responderSempre(QStringLiteral("NfeStatusServico"),
                              [](const auto&) { return FakeSefaz::retConsStatServ(107, QStringLiteral("Serviço em Operação")); });
        int protocolo = 0;
        sefaz.responderSempre(QStringLiteral("NfeAutorizacao"), [&protocolo](const fiscal::nfe::testing::PedidoSefaz& r) {
            QString protocolos;
            for (const QString& chave : r.chavesNFe())
                protocolos += FakeSefaz::protNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                 QStringLiteral("135%1").arg(++protocolo, 12, 10, QLatin1Char('0')),
                                                 r.valor(QStringLiteral("DigestValue")));
            return FakeSefaz::retEnviNFe(104, QStringLiteral("Lote processado"), protocolos);
        });
        // An NF-e the authority never got is not held: the program may send it again.
        sefaz.responderSempre(QStringLiteral("NfeConsultaProtocolo"), [](const fiscal::nfe::testing::PedidoSefaz& r) {
            return FakeSefaz::retConsSitNFe(r.valor(QStringLiteral("chNFe")), 217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"));
        });
        fiscal::nfse::testing::FakeServidorMunicipal servidor;
        fiscal::nfse::testing::FakeApiNacional api(servidor);
        api.municipio(p.value(municipio).toInt(), p.value(nome));

        platform::crypto::testing::CertificateProfile perfil;
        perfil.subject = {{QStringLiteral("C"), QStringLiteral("BR")}, {QStringLiteral("O"), QStringLiteral("ICP-Brasil")},
                          {QStringLiteral("CN"), QStringLiteral("EMPRESA DE TESTE:") + doc}};
        perfil.extensions = {{QStringLiteral("subjectAltName"), QStringLiteral("otherName:2.16.76.1.3.3;OCTETSTRING:") + doc}};
        const QString arquivoPfx = pasta.absoluteFilePath(QStringLiteral("certificado-a1.pfx"));
        escreve(arquivoPfx, pki.ca.issue(perfil).pfx(fiscal::testing::TransportePki::kSenha));
        QFile::remove(pasta.filePath(QStringLiteral("ca.pem")));
        if (!QFile::copy(pki.caFile, pasta.filePath(QStringLiteral("ca.pem"))))
            throw std::runtime_error("não foi possível gravar ca.pem");
        // The machine's own authorities stay trusted beside the test one: the program's other services keep working.
        QFile sistema(QString::fromLocal8Bit(X509_get_default_cert_file()));
        QByteArray autoridades;
        if (sistema.open(QIODevice::ReadOnly))
            autoridades = sistema.readAll() + '\n';
        QFile ca(pki.caFile);
        if (!ca.open(QIODevice::ReadOnly))
            throw std::runtime_error("não foi possível ler a autoridade de teste");
        autoridades += ca.readAll();
        const QByteArray nfe = sefaz.tabelaServicos({p.value(uf).toUpper(), QStringLiteral("RS")}).join(u'\n').toUtf8();
        const QByteArray nfse = servidor.tabelaNacional(p.value(municipio).toInt(), p.value(nome), p.value(uf).toUpper()).toUtf8();
        escreve(pasta.filePath(QStringLiteral("ZUDaNFeServicos.ini")), nfe);
        escreve(pasta.filePath(QStringLiteral("ZUDaNFSeXServicos.ini")), nfse);
        for (const QString& f : pasta.entryList(QDir::Files))
            QFile::setPermissions(pasta.filePath(f), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // While it is there, the services answer.
        const QString arquivoAutoridades = pasta.absoluteFilePath(QStringLiteral("autoridades.pem"));
        std::list<Substituido> substituidos;
        std::optional<CertificadoListado> listado;
        substituidos.emplace_back(arquivoAutoridades, autoridades);
        QFile::setPermissions(arquivoAutoridades, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

        if (p.isSet(programa)) {
            const QDir bin(p.value(programa));
            substituidos.emplace_back(bin.filePath(QStringLiteral("ZUDaNFeServicos.ini")), nfe);
            substituidos.emplace_back(bin.filePath(QStringLiteral("ZUDaNFSeXServicos.ini")), nfse);
            // The shop's other certificates stay; only the test one's entry is added (or renewed).
            const QString lista = bin.filePath(QStringLiteral("certificados.ini"));
            QList<platform::CertificateEntry> entradas;
            if (QFile::exists(lista))
                entradas = platform::CertificateListFile::read(lista, QDate::currentDate());
            entradas.removeIf([&](const platform::CertificateEntry& e) { return e.caminho == arquivoPfx; });
            const platform::crypto::SecretProtector protetor(bin.absolutePath() + QLatin1Char('/'));
            platform::CertificateEntry e;
            e.senha = protetor.protect(QString::fromLatin1(fiscal::testing::TransportePki::kSenha),
                                       platform::crypto::SecretKind::LocalSetting);
            e.nome = QStringLiteral("A1 de teste");
            e.validade = QDate::currentDate().addDays(365);
            e.caminho = arquivoPfx;
            entradas << e;
            platform::CertificateListFile::write(lista, entradas);
            listado.emplace(lista, arquivoPfx);
        }

        // Nothing but a flag may be touched in a signal handler: the loop looks at it.
        QTimer olha;
        QObject::connect(&olha, &QTimer::timeout, &app, [] {
            if (g_parar)
                QCoreApplication::quit();
        });
        olha.start(200);
        QTimer::singleShot(std::chrono::hours(std::clamp(p.value(horas).toInt(), 1, 8)), &app, &QCoreApplication::quit);
        QTextStream(stdout) << "Serviços de teste no ar (Ctrl+C encerra): Sefaz " << sefaz.url(QStringLiteral("NFe"), p.value(uf).toUpper(),
                                                                                             QStringLiteral("NfeAutorizacao"))
                            << ", NFS-e " << servidor.url(QStringLiteral("GerarNFSe")) << "; certificado A1 " << arquivoPfx
                            << " (senha " << fiscal::testing::TransportePki::kSenha << "), autoridades " << arquivoAutoridades << Qt::endl;
        if (g_parar)
            return 0;
        return app.exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
