// The scheduled FTP exports of the server agent: each active job of "atualizacao_ftp" once a day from its
// hour, run by the shell's job runner in its scheduled form; a job is stamped as done for the day only
// once its file was sent (or its query had nothing to send), so a failed run is tried again next hour.
#pragma once

#include "shell/AtualizacaoFtp.h"

#include <QDateTime>

namespace kiv::server_agent {

struct ResumoExportacao {
    int enviados = 0;
    bool parou = false;   // a job stopped the run (validation, a failure, a cancelled preview)
};

// `hooks` as the job runner takes them (messages, preview, password opener, export login, clock).
ResumoExportacao exporta_ftp(platform::db::Connection& local, platform::net::FtpClient& ftp,
                             shell::AtualizacaoFtpHooks hooks, const QString& pasta);

} // namespace kiv::server_agent
