// The TEF facade: the model's client and its refusal while started, the operator events it needs,
// the pin-pad operations with the bare client's defaults, image names and the QR code square.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/paygo/TZUDaTEFAPIClassPayGoWeb.h"
#include "payments/tef/paygo/TZUDaTEFRespPayGoWeb.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

using namespace kiv::payments::tef;

namespace {

// A pin-pad client that keeps the images it is given.
class ClienteImagens : public TZUDaTEFAPIClass {
public:
    using TZUDaTEFAPIClass::TZUDaTEFAPIClass;
    void ExibirMensagemPinPad(const QString& m) override { mensagens << m; }
    void CarregarImagemPinPad(const QString& nome, const QByteArray& dados, TZUDaTEFAPIImagemPinPad tipo) override
    {
        carregadas << nome;
        imagem = QImage::fromData(dados, "PNG");
        png = tipo == TZUDaTEFAPIImagemPinPad::imgPNG;
    }
    void ExibirImagemPinPad(const QString& nome) override { exibidas << nome; }
    QStringList mensagens, carregadas, exibidas;
    QImage imagem;
    bool png = false;
};

QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QString();
}

void eventos(TZUDaTEFAPI& tef)
{
    tef.QuandoFinalizarOperacao = [](TZUDaTEFResp&) {};
    tef.QuandoExibirMensagem = [](const QString&, TZUDaTEFAPITela, int) {};
    tef.QuandoPerguntarMenu = [](const QString&, const QStringList&, int&) {};
    tef.QuandoPerguntarCampo = [](const TZUDaTEFAPIDefinicaoCampo&, QString&, bool&, bool&) {};
}

} // namespace

TEST(TEFFacade, ModelChoosesTheClient)
{
    QTemporaryDir dir;
    TZUDaTEFAPI tef(dir.path() + QLatin1Char('/'));
    EXPECT_EQ(tef.TEF().NomeClasse(), QStringLiteral("TZUDaTEFAPIClass"));
    tef.setPathDLL(QStringLiteral("/opt/vendor"));
    TZUDaTEFAPIClass* antes = &tef.TEF();
    tef.setModelo(TZUDaTEFAPITipo::tefApiNenhum);
    EXPECT_EQ(&tef.TEF(), antes) << "the same model makes no new client";
    tef.setModelo(TZUDaTEFAPITipo::tefApiPayGoWeb);
    EXPECT_EQ(tef.TEF().NomeClasse(), QStringLiteral("TZUDaTEFAPIClassPayGoWeb"));
    EXPECT_EQ(tef.PathDLL(), QString()) << "the folder lived in the old client";
    EXPECT_NE(dynamic_cast<paygo::TZUDaTEFRespPayGoWeb*>(&tef.UltimaRespostaTEF()), nullptr);

    // Started, the model cannot change; a missing operator event is named after the start.
    TZUDaTEFAPI bare(dir.path() + QLatin1Char('/'));
    eventos(bare);
    bare.QuandoPerguntarMenu = nullptr;
    EXPECT_EQ(erroDe([&] { bare.Inicializar(); }),
              QStringLiteral("Evento QuandoPerguntarMenu não foi implementado na sua aplicação"));
    EXPECT_TRUE(bare.Inicializado());
    EXPECT_EQ(erroDe([&] { bare.setModelo(TZUDaTEFAPITipo::tefApiPayGoWeb); }),
              QStringLiteral("Modelo não pode ser modificado após TEF Inicializado"));
    EXPECT_EQ(bare.Modelo(), TZUDaTEFAPITipo::tefApiNenhum);
    // Without a QR handler the QR codes go to the pin-pad.
    TZUDaTEFAPI pronto(dir.path() + QLatin1Char('/'));
    eventos(pronto);
    pronto.Inicializar();
    EXPECT_EQ(pronto.ExibicaoQRCode, TZUDaTEFAPIExibicaoQRCode::qrapiExibirPinPad);
}

TEST(TEFFacade, PinPadDefaultsNamesAndLengths)
{
    QTemporaryDir dir;
    TZUDaTEFAPI tef(dir.path() + QLatin1Char('/'));
    quint16 w = 0, h = 0;
    tef.ObterDimensoesVisorPinPad(w, h);
    EXPECT_EQ(w, 150);
    EXPECT_EQ(h, 150);
    EXPECT_EQ(erroDe([&] { tef.ExibirMensagemPinPad(QStringLiteral("OI")); }),
              QStringLiteral("Método: ExibirMensagemPinPad \r\nnão implementado para o TEF: TZUDaTEFAPIClass"));
    EXPECT_EQ(TZUDaTEFAPI::NormalizarNomeImagemPinPad(QStringLiteral("logo-1")), QStringLiteral("LOGO1000"));
    EXPECT_EQ(TZUDaTEFAPI::NormalizarNomeImagemPinPad(QStringLiteral("promocao2026")), QStringLiteral("PROMOCAO"));

    struct Caso {
        TZUDaTEFAPIDadoPinPad dado;
        qint16 minimo, maximo;
    };
    for (const Caso& c : {Caso{TZUDaTEFAPIDadoPinPad::dpCPF, 11, 11}, Caso{TZUDaTEFAPIDadoPinPad::dpFone, 8, 9},
                          Caso{TZUDaTEFAPIDadoPinPad::dpNumeroParcelas, 1, 3},
                          Caso{TZUDaTEFAPIDadoPinPad::dpNumeroCartao, 7, 9}}) {
        qint16 mi = 7, ma = 9;
        TZUDaTEFAPIClass::LimitesDadoPinPad(c.dado, mi, ma);
        EXPECT_EQ(mi, c.minimo) << nomeEnum(c.dado).toStdString();
        EXPECT_EQ(ma, c.maximo) << nomeEnum(c.dado).toStdString();
    }
}

TEST(TEFFacade, QRCodeOnThePinPad)
{
    QTemporaryDir dir;
    TZUDaTEFAPI tef(dir.path() + QLatin1Char('/'));
    auto cliente = std::make_unique<ClienteImagens>(&tef);
    ClienteImagens& c = *cliente;
    tef.setCliente(std::move(cliente));
    tef.ExibirQRCodePinPad(QStringLiteral("   "));
    EXPECT_EQ(c.mensagens, QStringList{QString()}) << "blank data clears the display";
    EXPECT_TRUE(c.carregadas.isEmpty());

    tef.ExibirQRCodePinPad(QStringLiteral("00020126580014br.gov.bcb.pix"), QStringLiteral("qr"));
    EXPECT_EQ(c.carregadas, QStringList{QStringLiteral("QR000000")});
    EXPECT_EQ(c.exibidas, QStringList{QStringLiteral("QR000000")});
    EXPECT_TRUE(c.png);
    EXPECT_EQ(c.imagem.size(), QSize(130, 130)) << "the smaller side of 150 by 150 minus 20";
}

// Every vendor's client alike: an amount of zero or less, in whole cents, is refused before the
// acquirer is asked, before the component even looks whether it is started.
TEST(TEFFacade, AmountOfZeroOrLessIsRefusedForEveryModel)
{
    QTemporaryDir dir;
    for (const TZUDaTEFAPITipo modelo :
         {TZUDaTEFAPITipo::tefApiPayGoWeb, TZUDaTEFAPITipo::tefApiCliSiTEF, TZUDaTEFAPITipo::tefApiElgin,
          TZUDaTEFAPITipo::tefStoneAutoTEF, TZUDaTEFAPITipo::tefAditumAPI, TZUDaTEFAPITipo::tefScopeAPI,
          TZUDaTEFAPITipo::tefDestaxaAPI, TZUDaTEFAPITipo::tefTPag, TZUDaTEFAPITipo::tefEquals,
          TZUDaTEFAPITipo::tefDirectPin, TZUDaTEFAPITipo::tefTXT, TZUDaTEFAPITipo::tefAuttar}) {
        SCOPED_TRACE(nomeEnum(modelo).toStdString());
        TZUDaTEFAPI tef(dir.path() + QLatin1Char('/'));
        tef.setModelo(modelo);
        // Less than a whole cent goes out as none with some clients: refused with every one.
        for (const char* valor : {"0", "-45.67", "-0.01", "0.004", "0.005", "0.0099"}) {
            SCOPED_TRACE(valor);
            EXPECT_EQ(erroDe([&] { tef.EfetuarPagamento(QStringLiteral("V1"), Decimal::parse(QString::fromLatin1(valor))); }),
                      QStringLiteral("Valor do Pagamento inválido"));
        }
        for (const char* valor : {"0.01", "0.019"}) {
            SCOPED_TRACE(valor);
            EXPECT_EQ(erroDe([&] { tef.EfetuarPagamento(QStringLiteral("V1"), Decimal::parse(QString::fromLatin1(valor))); }),
                      QStringLiteral("Componente não está inicializado"));
        }
    }
}
