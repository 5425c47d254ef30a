// The Destaxa service's key="value" messages read and written, and a stored reply turned into
// the component's response (escapes, receipts, instalments).
#include "payments/tef/destaxa/TZUDaTEFAPIClassDestaxa.h"
#include "payments/tef/destaxa/ZUDaTEFDestaxaMensagens.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::destaxa;
using kiv::platform::Decimal;

namespace {

// Ends each given text with CR LF, the line ending of the messages. An empty list gives an empty
// array, and a literal that already holds a quoted value is passed on untouched.
QByteArray linhas(std::initializer_list<const char*> l)
{
    QByteArray r;
    for (const char* s : l)
        r += QByteArray(s) + "\r\n";
    return r;
}

} // namespace

TEST(DestaxaMensagens, ReadingValuesByKind)
{
    using RR = TZUDaTEFDestaxaRetornoResposta;
    // One message text and the check of what was read from it. The check takes the message by
    // reference because estado() and the fields are read from the same object that did the
    // parsing.
    struct Caso {
        const char* nome;
        QByteArray texto;
        std::function<void(TZUDaTEFDestaxaAutomacaoColeta&)> confere;
    };
    // Values outside the known set fall back to a "none" value and raise nothing: retorno 12, the
    // service "Executar" with a capital and the collection type Z all end that way. The spelling
    // of a key is matched without regard to case, while the value of servico is not.
    const Caso casos[] = {
        {"no retorno", linhas({R"(servico="executar")"}),
         [](auto& r) { EXPECT_EQ(r.retorno, RR::drsNenhum); EXPECT_EQ(r.servico, TZUDaTEFDestaxaServico::dxsExecutar); }},
        {"retorno 1", linhas({R"(retorno="1")"}), [](auto& r) { EXPECT_EQ(r.retorno, RR::drsSucessoSemConfirmacao); }},
        {"retorno 2", linhas({R"(retorno="2")"}), [](auto& r) { EXPECT_EQ(r.retorno, RR::drsErroSequencialInvalido); }},
        {"retorno out of the table", linhas({R"(retorno="12")"}), [](auto& r) { EXPECT_EQ(r.retorno, RR::drsNenhum); }},
        {"service text is case sensitive", linhas({R"(servico="Executar")"}),
         [](auto& r) { EXPECT_EQ(r.servico, TZUDaTEFDestaxaServico::dxsNenhum); }},
        {"key name is not", linhas({R"(SERVICO="iniciar")"}),
         [](auto& r) { EXPECT_EQ(r.servico, TZUDaTEFDestaxaServico::dxsIniciar); }},
        {"every quote removed", linhas({R"(mensagem="4"5")"}), [](auto& r) { EXPECT_EQ(r.mensagem, QStringLiteral("45")); }},
        {"hidden collection type", linhas({R"(automacao_coleta_tipo="*")"}),
         [](auto& r) { EXPECT_EQ(r.automacao_coleta_tipo, TZUDaTEFDestaxaColetaTipo::dctNaoExibivel); }},
        {"unknown collection type", linhas({R"(automacao_coleta_tipo="Z")"}),
         [](auto& r) { EXPECT_EQ(r.automacao_coleta_tipo, TZUDaTEFDestaxaColetaTipo::dctNenhum); }},
        {"date with milliseconds", linhas({R"(transacao_data="01/02/2024 10:11:12.345")"}),
         [](auto& r) { EXPECT_EQ(r.transacao_data, QDateTime(QDate(2024, 2, 1), QTime(10, 11, 12))); }},
        {"unreadable date", linhas({R"(transacao_data="32/13/2024")"}), [](auto& r) { EXPECT_FALSE(r.transacao_data.isValid()); }},
        {"money with comma and thousands", linhas({R"(transacao_valor="1.234,56")"}),
         [](auto& r) { EXPECT_EQ(r.transacao_valor, Decimal::parse(u"1234.56")); }},
        {"money with point", linhas({R"(transacao_valor="12.5")"}),
         [](auto& r) { EXPECT_EQ(r.transacao_valor, Decimal::parse(u"12.5")); }},
        {"unreadable money and integer", linhas({R"(transacao_valor="doze")", R"(transacao_parcela="x")"}),
         [](auto& r) {
             // Minus one stands for a number that could not be read, in money and integers alike,
             // so a garbled amount cannot be taken for a real zero.
             EXPECT_EQ(r.transacao_valor, Decimal(-1));
             EXPECT_EQ(r.transacao_parcela, -1);
         }},
        {"state bits", linhas({R"(estado="10")"}),
         [](auto& r) {
             // Ten is 1010 in binary, so two of the four flags are set and two are clear. A reader
             // that took the state as a single yes or no would fail here.
             EXPECT_FALSE(r.estado().Conectado());
             EXPECT_TRUE(r.estado().ConfiguradoComPinpad());
             EXPECT_FALSE(r.estado().NovaConfiguracaoRecebida());
             EXPECT_TRUE(r.estado().PinpadEncontrado());
         }},
        {"negative state", linhas({R"(estado="-3")"}), [](auto& r) { EXPECT_EQ(r.estado().Value, 0); }},
        {"receipt over three lines",
         QByteArray("transacao_comprovante_1via=\"LOJA X\r\nVALOR 10,00\r\nAPROVADO\"\r\nretorno=\"0\"\r\n"),
         [](auto& r) {
             // The quoted value runs on over the line breaks until its closing quote and is then
             // split into a list with one entry per receipt line. The retorno that follows shows
             // that reading picks up again at the next key.
             EXPECT_EQ(r.transacao_comprovante_1via,
                       (QStringList{QStringLiteral("LOJA X"), QStringLiteral("VALOR 10,00"), QStringLiteral("APROVADO")}));
             EXPECT_EQ(r.retorno, RR::drsSucessoComConfirmacao);
         }},
        {"collection message over two lines",
         QByteArray("automacao_coleta_mensagem=\"INSIRA\r\nO CARTAO\"\r\nautomacao_coleta_sequencial=\"3\"\r\n"),
         [](auto& r) {
             // Unlike a receipt, this message stays one string with its CR LF inside. The sequence
             // number after it must still be found.
             EXPECT_EQ(r.automacao_coleta_mensagem, QStringLiteral("INSIRA\r\nO CARTAO"));
             EXPECT_EQ(r.automacao_coleta_sequencial, 3);
         }},
        {"QR code message keeps its line", linhas({R"(automacao_coleta_mensagem="QRCODE;PIX;00020126")"}),
         [](auto& r) { EXPECT_EQ(r.automacao_coleta_mensagem, QStringLiteral("QRCODE;PIX;00020126")); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new object for each case, so a field filled by one text cannot make the check of the
        // next one pass.
        TZUDaTEFDestaxaAutomacaoColeta r;
        r.setAsString(c.texto);
        c.confere(r);
    }
}

TEST(DestaxaMensagens, AssigningReplacesEverythingButAnEmptyText)
{
    TZUDaTEFDestaxaTransacaoResposta r;
    // Fills three fields of different kinds, so the steps below can tell a field that was kept
    // from one that was reset.
    r.setAsString(linhas({R"(sequencial="7")", R"(transacao_nsu="123")", R"(retorno="0")"}));
    EXPECT_EQ(r.sequencial, 7);
    // Assigning an empty text changes nothing: the NSU 123 read before is still there.
    r.setAsString(QByteArray());
    EXPECT_EQ(r.transacao_nsu, QStringLiteral("123"));
    // A text with content resets the fields it does not name. Only mensagem is given, so the
    // sequence number goes back to -1, the NSU to empty and retorno to none, and nothing of the
    // previous reply is mixed into the new one.
    r.setAsString(linhas({R"(mensagem="OK")"}));
    EXPECT_EQ(r.sequencial, -1);
    EXPECT_EQ(r.transacao_nsu, QString());
    EXPECT_EQ(r.retorno, TZUDaTEFDestaxaRetornoResposta::drsNenhum);
    EXPECT_EQ(r.mensagem, QStringLiteral("OK"));
    // Clearing keeps the sequence number.
    r.sequencial = 4;
    r.Clear();
    EXPECT_EQ(r.sequencial, 4);
}

TEST(DestaxaMensagens, WritingARequest)
{
    TZUDaTEFDestaxaTransacaoRequisicao q;
    q.sequencial = 3;
    q.transacao_nsu = QStringLiteral("9");
    // The NSU goes and sequence number 3 stays, so a single line is left to write.
    q.Clear();
    EXPECT_EQ(q.AsString(), QByteArray("sequencial=\"3\"\r\n"));
    // With -1 the sequence number counts as not set and its line is left out. As no other field is
    // filled, the whole message is empty.
    q.sequencial = -1;
    EXPECT_EQ(q.AsString(), QByteArray());

    q.sequencial = 5;
    q.servico = TZUDaTEFDestaxaServico::dxsExecutar;
    q.transacao = QStringLiteral("Cartao Vender");
    // An amount of zero is not written: the expected text below has no transacao_valor line.
    q.transacao_valor = Decimal(0);
    q.transacao_data = QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7));
    // Forty characters are more than the line carries, so the expected text holds a shorter run of
    // the same letter.
    q.setAplicacao_tela(QString(40, QLatin1Char('A')));
    q.retorno = TZUDaTEFDestaxaRetornoRequisicao::drqConfirmarTransacao;
    // Filled in, yet absent from the expected text: this field is not part of what a request
    // writes.
    q.transacao_vendedor = QStringLiteral("NUNCA");
    EXPECT_EQ(q.AsString(), linhas({R"(sequencial="5")", R"(servico="executar")", R"(transacao="Cartao Vender")",
                                    R"(transacao_data="10/03/2024 09:05:07")",
                                    "aplicacao_tela=\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"", R"(retorno="0")"}));
    // The amount goes out with a point and two decimals, so 12.5 becomes 12.50.
    q.transacao_valor = Decimal::parse(u"12.5");
    // The value brings its own inner quotes around the semicolon. With the outer pair added by the
    // writer, the line holds two separately quoted dates.
    q.transacao_periodo = QStringLiteral("01/03/2024 00:00\";\"10/03/2024 23:59");
    const QByteArray t = q.AsString();
    EXPECT_TRUE(t.contains("transacao_valor=\"12.50\"\r\n"));
    // The period takes the date's line, where the date stood.
    EXPECT_TRUE(t.contains("transacao=\"Cartao Vender\"\r\ntransacao_data=\"01/03/2024 00:00\";\"10/03/2024 23:59\"\r\n"))
        << t.constData();
    // transacao_data is still set from above. With a period present its own line must give way, or
    // the key would appear twice with different contents.
    EXPECT_EQ(t.count("transacao_data="), 1);
}

TEST(DestaxaMensagens, CollectionAnswerAndPinPadCodes)
{
    TZUDaTEFDestaxaAutomacaoColeta a;
    a.automacao_coleta_sequencial = 2;
    a.automacao_coleta_informacao = QStringLiteral("Credito");
    a.automacao_coleta_retorno = TZUDaTEFDestaxaColetaRetorno::dcrCancelarProcedimento;
    a.transacao_resposta = 0; // not sent inside a collection step
    // The lines come in the order of the writer, not of the assignments above: the information is
    // written before the sequence number although it was set after it. Cancelling the procedure
    // travels as 9.
    EXPECT_EQ(a.AsString(), linhas({R"(automacao_coleta_informacao="Credito")", R"(automacao_coleta_sequencial="2")",
                                    R"(automacao_coleta_retorno="9")"}));
    // Written, never read back.
    TZUDaTEFDestaxaAutomacaoColeta b;
    // Feeds the written text to a second object. The return code survives the trip, while the
    // information line is present in the text and yet leaves its field empty.
    b.setAsString(a.AsString());
    EXPECT_EQ(b.automacao_coleta_informacao, QString());
    EXPECT_EQ(b.automacao_coleta_retorno, TZUDaTEFDestaxaColetaRetorno::dcrCancelarProcedimento);

    EXPECT_EQ(codigoMensagem(TZUDaTEFDestaxaMensagem::dmsAguarde), QStringLiteral("WAIT"));
    EXPECT_EQ(mensagemDoCodigo(QStringLiteral("TRAA")), TZUDaTEFDestaxaMensagem::dmsTransacaoAprovada);
    EXPECT_EQ(mensagemDoCodigo(QStringLiteral("traa")), TZUDaTEFDestaxaMensagem::dmsNenhum);
    // Compared as hexadecimal because the terminator consists of control characters, which would
    // be hard to tell apart in a failure report.
    EXPECT_EQ(terminadorDestaxa().toHex(), QByteArray("0d0a09090d0a0909090d0a09090d0a09"));
}

TEST(DestaxaMensagens, StoredReplyBecomesTheResponse)
{
    // The receipt value has a CR LF inside its quotes, besides those that end the lines, so
    // escaping and splitting are both tried on a value that spans lines.
    const QByteArray resposta =
        "sequencial=\"6\"\r\nservico=\"executar\"\r\ntransacao=\"Cartao Vender\"\r\ntransacao_data=\"10/03/2024 14:00:00\"\r\n"
        "transacao_nsu=\"000321\"\r\ntransacao_parcela=\"3\"\r\ntransacao_rede=\"REDECARD\"\r\ntransacao_valor=\"100.00\"\r\n"
        "transacao_financiado=\"Administradora\"\r\ntransacao_tipo_cartao=\"Credito\"\r\ntransacao_pagamento=\"Parcelado\"\r\n"
        "transacao_autorizacao=\"A1B2\"\r\ntransacao_cartao_numero=\"543210******1234\"\r\n"
        "transacao_administradora=\"MASTERCARD\"\r\ntransacao_rede_cnpj=\"01425787000104\"\r\n"
        "transacao_valor_taxa_servico=\"1,50\"\r\nretorno=\"0\"\r\n"
        "transacao_comprovante_1via=\"VIA CLIENTE\r\nAPROVADA\"\r\ntransacao_resposta=\"0\"\r\n";
    // CR and LF become the visible texts \x0D and \x0A, so a reply of many lines can be kept as
    // one value. Undoing the escape must give back the same bytes, since the reply is parsed again
    // from them.
    const QString escapado = escaparResposta(resposta);
    EXPECT_FALSE(escapado.contains(QLatin1Char('\r')));
    EXPECT_TRUE(escapado.contains(QStringLiteral("\"\\x0D\\x0Aservico")));
    EXPECT_EQ(desescaparResposta(escapado), resposta);

    TZUDaTEFRespDestaxa r;
    // Entry 899-100 holds the header and 899-200 the escaped reply. Both must be in place before
    // ConteudoToProperty, which fills the properties from them.
    r.Conteudo().GravaInformacao(899, 100, QStringLiteral("CRT"));
    r.Conteudo().GravaInformacao(899, 200, escapado);
    r.ConteudoToProperty();
    EXPECT_TRUE(r.Sucesso);
    // Comes from retorno 0, success that needs confirmation. Retorno 1 would be success without
    // it.
    EXPECT_TRUE(r.Confirmar);
    EXPECT_EQ(r.Header(), QStringLiteral("CRT"));
    EXPECT_EQ(r.NSU, QStringLiteral("000321"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDECARD"));
    EXPECT_EQ(r.ValorTotal, Decimal(100));
    // The fee is written as 1,50 with a comma and the total as 100.00 with a point. Both
    // separators may occur in one reply.
    EXPECT_EQ(r.TaxaServico, Decimal::parse(u"1.50"));
    EXPECT_TRUE(r.Credito);
    EXPECT_FALSE(r.Debito);
    EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcADM);
    EXPECT_EQ(r.TipoOperacao, TZUDaTEFRespTipoOperacao::opParcelado);
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, QStringLiteral("A1B2"));
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, QStringLiteral("01425787000104"));
    // Taken from the end of the masked number 543210******1234.
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QStringLiteral("1234"));
    EXPECT_EQ(r.ImagemComprovante1aVia, (QStringList{QStringLiteral("VIA CLIENTE"), QStringLiteral("APROVADA")}));
    EXPECT_EQ(r.DestaxaResposta().sequencial, 6);
    // 100.00 in three: 33.33, 33.33 and 33.34, thirty days apart from the sale's date.
    ASSERT_EQ(r.Parcelas.size(), 3);
    // The odd cent goes to the last instalment, so the three add up to 100.00 again. From 10
    // March, 30, 60 and 90 days lead to 9 April, 9 May and 8 June, so the day of the month is not
    // kept.
    const std::pair<const char*, QDate> esperadas[] = {
        {"33.33", QDate(2024, 4, 9)}, {"33.33", QDate(2024, 5, 9)}, {"33.34", QDate(2024, 6, 8)}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.Parcelas.at(i).Valor, Decimal::parse(QString::fromLatin1(esperadas[i].first))) << i;
        EXPECT_EQ(r.Parcelas.at(i).Vencimento, esperadas[i].second) << i;
    }

    struct Caso {
        const char* nome;
        QByteArray texto;
        bool sucesso, confirmar;
        const char* autorizacao;
    };
    // Sucesso and Confirmar are decided apart from each other. The declined reply with code 51 is
    // no success but still asks for confirmation because its retorno is 0, and the pending entry
    // asks for it in spite of retorno 1. A wallet payment with code 0 counts as a success only
    // when a receipt came with it.
    const Caso casos[] = {
        {"wallet without receipt", linhas({R"(transacao="Digital Pagar")", R"(transacao_resposta="0")", R"(retorno="1")"}),
         false, false, ""},
        {"wallet with receipt",
         linhas({R"(transacao="Digital Pagar")", R"(transacao_resposta="0")", R"(transacao_comprovante_1via="PIX OK")"}), true,
         false, ""},
        {"pending list entry asks for confirmation",
         linhas({R"(transacao="Administracao Pendente")", R"(transacao_nsu="77")", R"(retorno="1")"}), false, true, ""},
        {"declined", linhas({R"(transacao_resposta="51")", R"(retorno="0")"}), false, true, ""},
        {"VERO of BANRISUL without authorisation takes the NSU",
         linhas({R"(transacao_resposta="0")", R"(transacao_rede="Vero")", R"(transacao_administradora="banricompras")",
                 R"(transacao_nsu="555")"}),
         true, false, "555"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TZUDaTEFRespDestaxa x;
        // Only the reply itself is stored here, without the 899-100 header; the conversion does
        // not depend on the header being there.
        x.Conteudo().GravaInformacao(899, 200, escaparResposta(c.texto));
        x.ConteudoToProperty();
        EXPECT_EQ(x.Sucesso, c.sucesso);
        EXPECT_EQ(x.Confirmar, c.confirmar);
        EXPECT_EQ(x.CodigoAutorizacaoTransacao, QString::fromLatin1(c.autorizacao));
    }
    // The reply to "iniciar" only tells whether the service is connected.
    TZUDaTEFRespDestaxa i;
    // Retorno 0 would ask for confirmation in a sale, but starting the service leaves nothing to
    // confirm, so Confirmar stays false.
    i.Conteudo().GravaInformacao(899, 200, escaparResposta(linhas({R"(servico="iniciar")", R"(estado="1")", R"(retorno="0")"})));
    i.ConteudoToProperty();
    EXPECT_TRUE(i.Sucesso);
    EXPECT_FALSE(i.Confirmar);
}
