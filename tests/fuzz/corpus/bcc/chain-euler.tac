1
  load $3 %time
  load $4 @dt
  $2 = (plus $3 $4)
  loadi $5 5
  $1 = (lt $2 $5)
  br $1 L1
  loadi $0 0
  jmp L0
 L1:
  loadi $6 2
  load $7 %drive#0
  $0 = (times $6 $7)
  jmp L0
 L0:
  store %gain#0 $0
11111111-2222-4333-8444-555555555551 %gain#0 8
  load $1 %V
  load $3 @dt
  load $5 %w
  $4 = (minus $5)
  $2 = (times $3 $4)
  $0 = (plus $1 $2)
  store %V#0 $0
11111111-2222-4333-8444-555555555552 %V#0 6
  load $1 %k#0
  load $3 %V#0
  loadi $4 70
  $2 = (plus $3 $4)
  $0 = (times $1 $2)
  store %w#0 $0
11111111-2222-4333-8444-555555555552 %w#0 5
