// Every provider of the older generation's table, each operation signed as its provider file may ask, against
// the local municipal server: each signature in what reached the town verifies there, as it was sent.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse/testing/AssinaturasNoPedido.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfselegado {
namespace {

using nfse::testing::DocumentosDoPedido;
using nfse::testing::ErrosDasAssinaturas;
using nfse::testing::FakeServidorMunicipal;

// Keeps the first of the table's four columns, so each row becomes one enumerator of kProvedores.
// A provider added to the table joins the test without an edit here.
#define KIV_TESTE_LEGADO(m, nome, layout, versao) TnfseProvedor::m,
constexpr TnfseProvedor kProvedores[] = {KIV_NFSE_LEGADO_PROVEDORES(KIV_TESTE_LEGADO)};
#undef KIV_TESTE_LEGADO

// Returns void because ASSERT_TRUE needs that; a failed open leaves this helper alone, and the
// caller goes on. The file is closed when f goes out of scope, so its text is on disk before the
// component looks for it.
void grava(const QString& arquivo, const QString& texto)
{
    // QFile creates the file but not its folder, and the ArqINI folder does not exist yet on the
    // first call.
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// A provider file that signs every operation, each addressed to the server's "ws" and carrying its data in the
// SOAP body's message element.
QString arquivoDoProvedor(TVersaoNFSe versao, const QString& url)
{
    // Two shapes are enough here: ve100 gets version 1.00 and its own schema namespace, and
    // whatever else the table gives is written as 2.00.
    const bool v1 = versao == TVersaoNFSe::ve100;
    // The three values go in through one arg call, which fills repeated markers together: %1
    // serves both VersaoXML and VersaoDados, and %3 both URL sections. As it is a single pass, a
    // percent sign inside the address could not be taken for a marker.
    QString t = QStringLiteral(
                    "[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n"
                    "[NameSpace]\nProducao=http://nfse.abrasf.org.br\nHomologacao=http://nfse.abrasf.org.br\n\n"
                    "[Assinar]\nURI=1\nRPS=1\nLote=1\nConsSit=1\nConsLote=1\nConsNFSeRps=1\nConsNFSe=1\nCancelar=1\n"
                    "RpsGerar=1\nLoteGerar=1\nSubstituirRps=1\nSubstituir=1\n\n"
                    "[XML]\nLayout=ABRASF\nVersaoXML=%1\nNameSpace=%2\nVersaoDados=%1\n\n"
                    "[Schemas]\nValidar=0\n\n[URL_H]\nRecepcaoLoteRPS=%3\n\n[URL_P]\nRecepcaoLoteRPS=%3\n\n")
                    .arg(v1 ? QStringLiteral("1.00") : QStringLiteral("2.00"),
                         v1 ? QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd")
                            : QStringLiteral("http://www.abrasf.org.br/nfse.xsd"),
                         url);
    // Each operation reads its envelope from a section of its own, so the same text is written
    // nine times. %DadosMsg% survives arg because no digit follows its percent sign; it stays in
    // the file as the place for the request data.
    for (const char* secao : {"Recepcionar", "ConsSit", "ConsLote", "ConsNFSeRps", "ConsNFSe", "Cancelar", "Gerar",
                              "RecSincrono", "Substituir"})
        t += QStringLiteral("[%1]\nDadosStr=1\nTexto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                            "<s:Body><Operacao xmlns=\"http://nfse.abrasf.org.br\"><nfseDadosMsg>%DadosMsg%</nfseDadosMsg>"
                            "</Operacao></s:Body></s:Envelope>\n\n")
                 .arg(QLatin1String(secao));
    return t;
}

// Adds one note to the component's own list and fills it in place through the reference. The
// number drives the values that vary: 7 gives date 45307, value 700 and a description ending in
// its markup characters. The provider's CNPJ and registration are the same as the Emitente's set
// in the test, there with punctuation.
void nota(TZUDaNFSe& nfse, int numero)
{
    TNFSe& n = nfse.NotasFiscais().Add().NFSe();
    n.IdentificacaoRps.Numero = QString::number(numero);
    n.IdentificacaoRps.Serie = QStringLiteral("A");
    n.DataEmissao = 45300 + numero;
    n.DataEmissaoRps = n.DataEmissao;
    n.Competencia = QStringLiteral("2024-01-08");
    n.Prestador.Cnpj = QStringLiteral("11222333000181");
    n.Prestador.InscricaoMunicipal = QStringLiteral("998877");
    n.Servico.ItemListaServico = QStringLiteral("14.01");
    n.Servico.CodigoCnae = QStringLiteral("4520001");
    n.Servico.CodigoTributacaoMunicipio = QStringLiteral("1401");
    // The ampersand and angle brackets have to be escaped in the XML, so a signature that was
    // computed over differently escaped text would show up as an error.
    n.Servico.Discriminacao = QStringLiteral("Servico %1 & <peca>").arg(numero);
    n.Servico.CodigoMunicipio = QStringLiteral("3106200");
    n.Servico.Valores.ValorServicos = Moeda(100 * numero);
    n.Servico.Valores.Aliquota = 2;
    n.Tomador.RazaoSocial = QStringLiteral("Cliente Exemplo SA");
    n.Tomador.IdentificacaoTomador.CpfCnpj = QStringLiteral("98765432000198");
    n.Tomador.Endereco.Endereco = QStringLiteral("Rua das Flores");
    n.Tomador.Endereco.Numero = QStringLiteral("10");
    n.Tomador.Endereco.Bairro = QStringLiteral("Centro");
    n.Tomador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    n.Tomador.Endereco.xMunicipio = QStringLiteral("Belo Horizonte");
    n.Tomador.Endereco.UF = QStringLiteral("MG");
    n.Tomador.Endereco.CEP = QStringLiteral("30110000");
    n.Tomador.Contato.Email = QStringLiteral("cliente@exemplo.com.br");
    n.Tomador.Contato.Telefone = QStringLiteral("3133334444");
}

// For each provider the test writes a configuration, builds a fresh component on it, runs nine
// operations and checks the signatures in the requests the server recorded. Failures are
// non-fatal, so one provider's trouble does not hide the next one's, and the traces name the
// provider and the operation.
TEST(AssinaturasLegado, CadaAssinaturaEnviadaVerificaComoChegou)
{
    QTemporaryDir pasta;
    // One server serves the whole run and its list of requests keeps growing, which is why each
    // operation notes the list's size before it starts.
    FakeServidorMunicipal servidor;
    const QString url = servidor.url(QStringLiteral("ws"));
    // Raised before use, so the first provider with a layout gets 3190001 and no two providers
    // share a city code.
    int codigo = 3190000;
    // These two totals keep the test from passing with nothing checked: an operation that sends
    // nothing, or sends it unsigned, yields no errors of its own.
    int comAssinatura = 0;
    int semFormaCanonica = 0;
    for (const TnfseProvedor p : kProvedores) {
        // A provider without an XML layout has no request to build, and it is skipped before it
        // takes a city code.
        if (pnfsConversao::ProvedorToLayoutXML(p) == TLayOutXML::loNone)
            continue;
        const QString nome = pnfsConversao::ProvedorToStr(p);
        SCOPED_TRACE(nome.toStdString());
        ++codigo;
        grava(pasta.filePath(QStringLiteral("ArqINI/%1.ini").arg(nome)), arquivoDoProvedor(pnfsConversao::ProvedorToVersaoNFSe(p), url));
        // Opening for writing truncates, so the file holds just the current provider's city. The
        // first arg fills both places of %1, the second then fills the provider's name.
        grava(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")),
              QStringLiteral("[%1]\nProvedor=%2\nNome=Cidade %1\nUF=MG\n").arg(codigo).arg(nome));

        TZUDaNFSe nfse;
        TConfiguracoesNFSe& c = nfse.Configuracoes();
        c.Geral().setSSLLib(TSSLLib::libOpenSSL);
        // The signing certificate and the CA file below come from the same test PKI, so the run
        // needs no certificate from the machine.
        c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
        c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
        nfse.SSL().ArquivoCA = fiscal::testing::pki().caFile;
        // Replaces the component's pauses with nothing, so that waits between calls do not add up
        // over all providers and operations.
        nfse.Aguardar = [](std::chrono::milliseconds) {};
        TGeralConfNFSe& g = c.Geral();
        g.PathIniCidades = pasta.filePath(QStringLiteral("ArqINI"));
        g.PathIniProvedor = pasta.filePath(QStringLiteral("ArqINI"));
        g.Emitente.CNPJ = QStringLiteral("11.222.333/0001-81");
        g.Emitente.InscMun = QStringLiteral("998877");
        g.Emitente.RazSocial = QStringLiteral("Oficina Modelo Ltda");
        g.Emitente.WebUser = QStringLiteral("oficina");
        g.Emitente.WebSenha = QStringLiteral("segredo");
        g.Emitente.WebFraseSecr = QStringLiteral("frase secreta");
        g.Emitente.WebChaveAcesso = QStringLiteral("CHAVE-DE-ACESSO-0123456789ABCD");
        try {
            // Comes after both paths, because the city and provider files written above are found
            // through them. A throw here fails the test but lets the loop go on with the next
            // provider.
            g.setCodigoMunicipio(codigo);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "sem configuração: " << e.what();
            continue;
        }
        // Clears the list first, so an operation sends exactly note 7 and not the notes left by
        // the one before.
        const auto comNota = [&] {
            nfse.NotasFiscais().Clear();
            nota(nfse, 7);
        };
        // The closures hold nfse and comNota by reference and must not outlive this turn of the
        // loop. Results are dropped on purpose: what the reply says does not matter, just what was
        // sent. The operations without comNota run with whatever note the previous one left, and
        // the date range 45300 to 45400 takes in note 7's 45307.
        const QList<std::pair<const char*, std::function<void()>>> operacoes = {
            {"lote", [&] { comNota(); (void)nfse.Enviar(QStringLiteral("9")); }},
            {"síncrono", [&] { comNota(); (void)nfse.EnviarSincrono(QStringLiteral("9")); }},
            {"geração", [&] { comNota(); (void)nfse.Gerar(QStringLiteral("7"), QStringLiteral("9")); }},
            {"situação", [&] { (void)nfse.WebServices().ConsultaSituacao(QStringLiteral("P1"), QStringLiteral("9")); }},
            {"lote consultado", [&] { (void)nfse.WebServices().ConsultaLoteRps(QStringLiteral("9"), QStringLiteral("P1")); }},
            {"por RPS", [&] { comNota(); (void)nfse.WebServices().ConsultaNFSeporRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")); }},
            {"NFS-e", [&] { (void)nfse.WebServices().ConsultaNFSe(45300, 45400, QStringLiteral("301")); }},
            {"cancelamento", [&] { comNota(); (void)nfse.CancelarNFSe(QStringLiteral("1"), QStringLiteral("301"), QStringLiteral("Erro na emissão")); }},
            {"substituição", [&] { comNota(); (void)nfse.SubstituirNFSe(QStringLiteral("1"), QStringLiteral("301"), QStringLiteral("Erro na emissão")); }},
        };
        for (const auto& [operacao, fazer] : operacoes) {
            SCOPED_TRACE(operacao);
            const qsizetype antes = servidor.pedidos().size();
            QString recusa;
            try {
                fazer();
            } catch (const std::exception& e) {
                // refused before or after sending: what went is what counts
                recusa = QString::fromUtf8(e.what());
            }
            // Taken after the operation, also when it threw, so that a request sent before the
            // exception is still checked.
            const QList<nfse::testing::PedidoMunicipal> pedidos = servidor.pedidos();
            // a document no signature can be checked over (CONAM's and AssessorPublico's, in namespaces named by a
            // relative address) is not signed nor sent, and the user is told why
            if (recusa.contains(QStringLiteral("não pode ser assinado"))) {
                // Told apart by the wording of the message, so a change to that text would leave
                // this total at zero and fail the last check.
                ++semFormaCanonica;
                EXPECT_EQ(pedidos.size(), antes) << recusa.toStdString();
                EXPECT_TRUE(recusa.contains(QLatin1String("namespace \"NFe\"")) || recusa.contains(QLatin1String("namespace \"nfse\"")))
                    << nome.toStdString() << ": " << recusa.toStdString();
            }
            QStringList erros;
            // Starts at the old size, so the requests of earlier operations are not checked again.
            // One operation may have sent several requests, or none.
            for (qsizetype i = antes; i < pedidos.size(); ++i) {
                int vistas = 0;
                for (const QString& d : DocumentosDoPedido(pedidos[i]))
                    erros << ErrosDasAssinaturas(d, &vistas);
                // Adds one for a request with at least one signature, however many it carries.
                comAssinatura += vistas > 0;
            }
            EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
        }
    }
    // Without this a run in which no request was signed would pass, since an unsigned document
    // brings no signature errors.
    EXPECT_GT(comAssinatura, 0);
    EXPECT_GT(semFormaCanonica, 0) << "CONAM's \"NFe\" and AssessorPublico's \"nfse\" messages";
}

} // namespace
} // namespace kiv::fiscal::nfselegado
