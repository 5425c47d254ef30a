#include "TZUDaBoleto.h"

#include "fiscal/base/EZUDaException.h"
#include "TZUDaBoletoFCClass.h"

#include "CnabRecord.h"
#include "EZUDaBoleto.h"
#include "fiscal/base/DFeTexto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kiv::finance::boleto {

TZUDaBoleto::TZUDaBoleto()
    : m_banco(this)
    , m_cedente(this)
{
}

void TZUDaBoleto::ChecarDadosObrigatorios() const
{
    const TZUDaBancoClass& layout = m_banco.BancoClass();
    layout.EhObrigatorioNomeBeneficiario();
    layout.EhObrigatorioConta();
    layout.EhObrigatorioContaDV();
    layout.EhObrigatorioAgencia();
    layout.EhObrigatorioAgenciaDV();
}

QString TZUDaBoleto::GerarRemessa(int numeroRemessa)
{
    if (m_titulos.Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (!QDir(DirArqRemessa).exists() && !QDir().mkpath(DirArqRemessa))
        throw EZUDaBoleto(QStringLiteral("Diretório inválido:\r\n%1").arg(DirArqRemessa));
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    const QString nome = GerarRemessaStream(numeroRemessa, memoria);
    if (!nome.isEmpty()) {
        QFile arquivo(nome);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(memoria.data()) != memoria.size())
            throw EZUDaBoleto(QStringLiteral("Não foi possível gravar %1").arg(nome));
    }
    return nome;
}

QString TZUDaBoleto::GerarRemessaStream(int numeroRemessa, QIODevice& destino)
{
    if (m_titulos.Count() == 0)
        throw EZUDaBoleto(QStringLiteral("Lista de Boletos está vazia"));
    ChecarDadosObrigatorios();
    if (m_banco.Numero() == 77) {
        NumeroArquivo = numeroRemessa;
        NomeArqRemessa.clear();
    }
    TZUDaBancoClass& layout = m_banco.BancoClass();
    const QString nome = NomeArqRemessa.isEmpty() ? layout.CalcularNomeArquivoRemessa()
                                                  : DirArqRemessa + QLatin1Char('/') + NomeArqRemessa;
    QStringList linhas;
    if (LayoutRemessa == TZUDaLayoutRemessa::c240) {
        // The 240 writers return their records joined by CR LF; split them back into lines.
        linhas << cnabFileLines(layout.GerarRegistroHeader240(numeroRemessa));
        for (int i = 0; i < m_titulos.Count(); ++i)
            linhas << cnabFileLines(layout.GerarRegistroTransacao240(m_titulos.Objects(i)));
        linhas << cnabFileLines(layout.GerarRegistroTrailler240(linhas));
    } else {
        layout.GerarRegistroHeader400(numeroRemessa, linhas);
        for (int i = 0; i < m_titulos.Count(); ++i)
            layout.GerarRegistroTransacao400(m_titulos.Objects(i), linhas);
        layout.GerarRegistroTrailler400(linhas);
    }
    QString texto = cnabFileText(linhas);
    texto = RemoveAcentosArqRemessa ? fiscal::RemoverAcentos(texto) : fiscal::NoCodePage(texto);
    const QByteArray bytes = fiscal::ParaCodePage(texto);
    if (destino.write(bytes) != bytes.size())
        throw EZUDaBoleto(QStringLiteral("Não foi possível gravar a remessa"));
    return nome;
}

void TZUDaBoleto::LerRetorno(QIODevice* origem)
{
    m_titulos.Clear();
    QString nome;
    QByteArray bytes;
    if (origem) {
        nome = QStringLiteral("Stream de Retorno");
        origem->seek(0);
        bytes = origem->readAll();
    } else {
        if (NomeArqRetorno.isEmpty())
            throw EZUDaBoleto(QStringLiteral("NomeArqRetorno deve ser informado."));
        nome = QFileInfo::exists(NomeArqRetorno) ? NomeArqRetorno : QDir(DirArqRetorno).filePath(NomeArqRetorno);
        QFile arquivo(nome);
        if (!arquivo.exists() || !arquivo.open(QIODevice::ReadOnly))
            throw EZUDaBoleto(QStringLiteral("Arquivo não encontrado:\r\n%1").arg(nome));
        bytes = arquivo.readAll();
    }
    auto dividir = [](const QString& texto) {
        QString t = texto;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return cnabFileLines(t);
    };
    QStringList linhas = dividir(fiscal::DecodificarArquivoTexto(bytes));
    if (linhas.isEmpty())
        throw EZUDaBoleto(QStringLiteral("O Arquivo de Retorno (%1)\r\nestá vazio.\r\n Não há dados para processar").arg(nome));
    auto ehRetorno400 = [](const QString& l) { return l.size() <= 400 && l.startsWith(QLatin1String("02RETORNO")); };
    // Lines may come right-trimmed: the header's own marks decide the layout, not only its length.
    if (linhas.first().size() != 240 && !ehRetorno400(linhas.first())) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8.decode(bytes);
        if (!utf8.hasError())
            linhas = dividir(texto);
    }
    const QString& primeira = linhas.first();
    QString codigoBanco;
    if (ehRetorno400(primeira) && primeira.size() != 240) {
        codigoBanco = primeira.mid(76, 3);
        LayoutRemessa = TZUDaLayoutRemessa::c400;
    } else if (primeira.size() <= 240 && primeira.size() >= 143) {
        if (primeira.at(142) != QLatin1Char('2'))
            throw EZUDaBoleto(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240 válido."));
        codigoBanco = primeira.left(3);
        LayoutRemessa = TZUDaLayoutRemessa::c240;
    } else if (primeira.size() == 400) {
        throw EZUDaBoleto(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400 válido."));
    } else {
        throw EZUDaBoleto(nome + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança CNAB240 ou CNAB400. Tamanho da linha inesperado."));
    }
    auto tres = [](unsigned n) { return QString::number(n).rightJustified(3, QLatin1Char('0')); };
    if (codigoBanco != tres(unsigned(m_banco.Numero())) && codigoBanco != tres(m_banco.NumeroCorrespondente())) {
        if (!LeCedenteRetorno)
            throw EZUDaBoleto(QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
        QString carteira = QStringLiteral("0");
        if (codigoBanco == QLatin1String("637") && linhas.size() > 1)
            carteira = linhas.at(1).mid(82, 3);
        bool ok = false;
        const int numero = codigoBanco.toInt(&ok);
        m_banco.setTipoCobranca(GetTipoCobranca(ok ? numero : 0, carteira));
    }
    try {
        if (LayoutRemessa == TZUDaLayoutRemessa::c240)
            m_banco.BancoClass().LerRetorno240(linhas);
        else
            m_banco.BancoClass().LerRetorno400(linhas);
    } catch (const fiscal::EZUDaException& e) {
        // The file's beneficiary document goes through the fiscal validator; its refusal is this reader's own.
        throw EZUDaBoleto(e.message());
    }
}

TZUDaTipoCobranca TZUDaBoleto::GetTipoCobranca(int numeroBanco, const QString& carteira)
{
    using T = TZUDaTipoCobranca;
    auto carteiraNumero = [&carteira]() {
        bool ok = false;
        const int n = carteira.trimmed().toInt(&ok);
        if (!ok)
            throw EZUDaBoleto(QStringLiteral("'%1' is not a valid integer value").arg(carteira));
        return n;
    };
    switch (numeroBanco) {
    case 1: return T::cobBancoDoBrasil;
    case 3: return T::cobBancoDaAmazonia;
    case 4: return T::cobBancoDoNordeste;
    case 8: case 33: case 353: return T::cobSantander;
    case 21: return T::cobBanestes;
    case 25: return T::cobBancoAlfa;
    case 41: return T::cobBanrisul;
    case 47: return T::cobBanese;
    case 70: return T::cobBRB;
    case 77: return T::cobBancoInter;
    case 84: return T::cobUniprimeNortePR;
    case 85: return T::cobBancoCECRED;
    case 89: return T::cobBancoCredisan;
    case 91: return T::cobUnicredRS;
    case 97: return T::cobCrediSIS;
    case 99: return T::cobUniprime;
    case 104: return T::cobCaixaEconomica;
    case 107: return T::cobBancoBocomBBM;
    case 133: return T::cobBancoCresol;
    case 136: return T::cobUnicredES;
    case 174: return T::cobBancoPefisa;
    case 208: return T::cobBTGPactual;
    case 212: return T::cobBancoOriginal;
    case 218: return T::cobBS2;
    case 224: return T::cobBancoFibra;
    case 237: return T::cobBradesco;
    case 246: return T::cobBancoABCBrasil;
    case 274: return T::cobMoneyPlus;
    case 310: return T::cobBancoVortx;
    case 322: return T::cobBancoSulcredi;
    case 329: return T::cobBancoQITechSCD;
    case 336: return T::cobBancoC6;
    case 341: return T::cobItau;
    case 389: return T::cobBancoMercantil;
    case 399: return T::cobHSBC;
    case 403: return T::cobBancoCora;
    case 422: return T::cobBancoSafra;
    case 457: return T::cobBancoUY3;
    case 461: return T::cobBancoAsaas;
    case 604: return T::cobBancoIndustrialBrasil;
    case 633: return T::cobBancoRendimento;
    case 637: {
        const int c = carteiraNumero();
        return c == 109 ? T::cobBancoSofisaItau : c == 121 ? T::cobBancoSofisa : T::cobBancoSofisaSantander;
    }
    case 643: return carteiraNumero() == 9 ? T::cobBancoPineBradesco : T::cobBancoPine;
    case 655: return T::cobBancoVotorantim;
    case 707: return T::cobDaycoval;
    case 745: return T::cobCitiBank;
    case 748: return T::cobSicred;
    case 756: return T::cobBancoob;
    default:
        throw EZUDaBoleto(QStringLiteral("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: %1")
                              .arg(numeroBanco));
    }
}

QDate TZUDaBoleto::CalcularVencimentoBoletoFatorParaData(quint32 fator, bool reset22Fev2025)
{
    if (fator == 0)
        return {};
    return reset22Fev2025 ? QDate(2025, 2, 22).addDays(qint64(fator) - 1000)
                          : QDate(1997, 10, 7).addDays(fator);
}

} // namespace kiv::finance::boleto
