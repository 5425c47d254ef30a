-- A service invoice's cancellation a station sent to the town or the national API and has no outcome for yet.
-- Written before the send and deleted with the confirmation; a row left behind (the answer was lost, refused
-- or never came) makes the next attempt ask what the other side holds before anything is sent again.
create table nf_servico_cancelamentos_pendentes (
  id_nf_servico integer primary key,
  inicio timestamp default current_timestamp
);
